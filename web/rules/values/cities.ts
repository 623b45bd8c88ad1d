// The Sri Lankan city and town names offered by the city pickers.
import cities from "./cityList/sri-lanka-cities.json";

export const SRI_LANKA_CITIES: readonly string[] = cities;
