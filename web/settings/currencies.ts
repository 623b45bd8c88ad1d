// The currencies the business profile offers, with their names in the interface language.
import { isLanguageCode, platformLocale } from "./languages";

/** ISO 4217 codes in alphabetical order. */
export const CURRENCY_CODES = (
  "AED AFN ALL AMD ANG AOA ARS AUD AWG AZN BAM BBD BDT BGN BHD BIF BMD BND BOB BRL BSD BTN BWP BYN BZD CAD CDF CHF CLP " +
  "CNY COP CRC CUC CUP CVE CZK DJF DKK DOP DZD EGP ERN ETB EUR FJD FKP GBP GEL GHS GIP GMD GNF GTQ GYD HKD HNL HRK HTG " +
  "HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LYD MAD MDL MGA MKD " +
  "MMK MNT MOP MRU MUR MVR MWK MXN MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP PKR PLN PYG QAR RON RSD RUB RWF " +
  "SAR SBD SCR SDG SEK SGD SHP SLE SLL SOS SRD SSP STN SVC SYP SZL THB TJS TMT TND TOP TRY TTD TWD TZS UAH UGX USD UYU " +
  "UZS VES VND VUV WST XAF XCD XCG XDR XOF XPF XSU YER ZAR ZMW ZWG ZWL"
).split(" ");

const FIRST_CHOICES = ["LKR", "USD", "EUR", "GBP"];

/** The currency choices: LKR, USD, EUR and GBP first, then the rest of the codes in their order, each once. */
export const CURRENCY_CHOICES: readonly string[] = [...FIRST_CHOICES, ...CURRENCY_CODES.filter((code) => !FIRST_CHOICES.includes(code))];

/** The platform's name of a currency in the interface language, or the empty text when none is known. */
export function currencyName(code: string, language: string): string {
  try {
    const names = new Intl.DisplayNames([isLanguageCode(language) ? platformLocale(language) : "en"], { type: "currency", fallback: "none" });
    return names.of(code) ?? "";
  } catch {
    return "";
  }
}
