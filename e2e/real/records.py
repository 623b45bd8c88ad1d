"""What the owner types on the main road, and what the saved records and files must then hold."""
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

OWNER = {"name": "Nimal Perera", "email": "owner@quorin-real.org", "business": "Lanka Cool Services"}
PORTAL_PASSWORD = "portal-pass-1"
MASTER = "offline-master-1"

CLIENT = {"name": "Nadeesha Fernando", "nic": "951234567V", "phone": "077 555 6666", "address": "42 Galle Road", "city": "Kandy"}
SERVICE = {"name": "Split AC Full Service", "fee": "4500", "minutes": "90"}
PRODUCT = {"name": "R32 Refrigerant Can", "description": "650 g refrigerant can", "price": "3200", "stock": "12"}
# A technician: the only employees the calendar offers for a service are those whose role or skills fit it.
TECHNICIAN = {"name": "Sunil Jayasinghe", "email": "sunil@lankacool.lk", "nic": "199012345678", "gender": "Male",
              "phone": "077 222 3344", "address": "11A Main Road", "city": "Kandy", "postal": "20000",
              "role": "Technician", "choice": "EMP-0002 · Sunil Jayasinghe"}

QUANTITY = 2
# The service fee and two cans: 4,500.00 + 2 x 3,200.00.
GRAND_TOTAL = "LKR 10,900.00"
GRAND_TOTAL_CENTS = 1_090_000
REQUEST = {"issue": "Indoor unit leaking water", "time": "10:00",
           "number": "REQ-0001", "quotation": "QTN-0001", "order": "WO-0001", "invoice": "INV-0001"}
FINDINGS = "Cleared the blocked drain line; recharged the R32."
PHOTO = "drain-line.png"
# The caller's own photo, attached to the request and saved back out under its own name.
SURVEY_PHOTO = "Site survey (front).jpg"
# The documents two windows add to the work order, one each: while it is open (taken off again before its
# completion, which attaches a photo of its own), and once it is completed, by the type each is stored with.
OPEN_ORDER_DOCUMENTS = ("meter-reading.png", "warranty-card.pdf")
FINAL_DOCUMENTS = {"gas-pressure.png": "image/png", "handover-note.pdf": "application/pdf"}


def business_today():
    """The business's date: Sri Lanka's, whatever the computer's time zone."""
    return datetime.now(ZoneInfo("Asia/Colombo")).date()


# The requested visit: the business's next day, taken once so that a run across midnight keeps one date.
VISIT_DATE = (business_today() + timedelta(days=1)).isoformat()
