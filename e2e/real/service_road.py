"""A client's call to its invoice: the request priced as a quotation, its work order scheduled from the
calendar and completed, the service report and the invoice, each saved file read by an outside tool."""
import subprocess
import time

from journey import open_page, use_theme
from page import WAIT_SECONDS
from records import (CLIENT, FINAL_DOCUMENTS, FINDINGS, GRAND_TOTAL, GRAND_TOTAL_CENTS, PHOTO, PRODUCT, QUANTITY,
                     REQUEST, SERVICE, SURVEY_PHOTO, TECHNICIAN, VISIT_DATE)
from saved_files import one_line, pdf_page_count, pdf_text, scanned_pdf_text, stored_workspace

ORDER_DIALOG = f"dialog:Work order · {REQUEST['order']}"
PDF_SAVE_DIALOG = "Save QUORIN PDF"
ATTACHMENT_SAVE_DIALOG = "Save QUORIN Attachment"
REPORT_WAIT_SECONDS = 180
ENTER = "\ue007"  # WebDriver's code for the Enter key


def add_a_technician(journey):
    """a technician, saved through the employee editor; a skill removed by keyboard leaves the focus in the editor"""
    page = journey.page
    open_page(page, "employees")
    page.press("New Employee")
    dialog = "dialog:New Employee"
    page.fill("Employee Name", TECHNICIAN["name"], scope=dialog)
    page.fill("Employee Email", TECHNICIAN["email"], scope=dialog)
    page.fill("NIC Number", TECHNICIAN["nic"], scope=dialog)
    page.choose("Gender", TECHNICIAN["gender"], scope=dialog)
    page.fill("Primary Number", TECHNICIAN["phone"], scope=dialog)
    page.press("Next Section", scope=dialog)
    page.fill("Address Line 01", TECHNICIAN["address"], scope=dialog)
    page.fill("City", TECHNICIAN["city"], scope=dialog)
    page.fill("Postal Code", TECHNICIAN["postal"], scope=dialog)
    page.press("Next Section", scope=dialog)
    page.press(TECHNICIAN["role"], scope="[aria-label='Position / Role']")
    # A skill added and taken back by keyboard leaves the focus in the editor, on the skills' own controls.
    page.fill("Skills / Specializations (Optional)", "Night shifts", scope=dialog)
    page.press("Add Skill", scope=dialog)
    page.script("arguments[0].focus()", page.find("button", "Remove Skill Night shifts", scope=dialog))
    page.session.press_keys_apart(ENTER, 1, 0)
    page.wait_until("return document.activeElement?.textContent?.trim() === 'Add Skill'",
                    "the focus did not stay on the skills' controls after the skill was removed")
    journey.shot("employee-editor")
    page.press("Save Changes ✓", scope=dialog)
    page.find("text", "Employee Saved")
    page.find("text", TECHNICIAN["name"], scope="[aria-label='Employee Directory']")


def save_pdf(journey, button, scope, path, shot_name=None):
    """Presses a PDF button and answers the GTK save dialog with `path`; waits for the page to say it is saved."""
    page = journey.page
    page.press(button, scope=scope)
    on_shown = (lambda: journey.shot_screen(shot_name)) if shot_name else None
    journey.run.answer_save_dialog(PDF_SAVE_DIALOG, path, on_shown=on_shown)
    page.find("text", "PDF saved", scope=scope)


# The main window's own size, and the one in which a refusal once landed behind the pinned buttons.
MAIN_WINDOW = (1440, 960)
REFUSAL_WINDOW = (1440, 900)


def resize_window(journey, size):
    """Resizes the main window and waits until the page has taken the new size."""
    journey.run.resize_main_window(*size)
    journey.page.wait_until(f"return window.innerWidth === {size[0]} && window.innerHeight === {size[1]}",
                            f"the page never took the size {size}")


def take_a_service_request(journey):
    """a service request priced in the request editor, its refusal in view, its quotation PDF saved through the GTK save dialog"""
    page = journey.page
    open_page(page, "overview")
    page.press("New service request")
    dialog = "dialog:New service request"
    page.pick("Client", CLIENT["name"].split()[0], CLIENT["name"], scope=dialog)
    page.press("Next Section", scope=dialog)
    page.pick("Service category", "split", SERVICE["name"], scope=dialog)
    page.fill("Problem or requested work", REQUEST["issue"], scope=dialog)
    page.enter("Requested date", VISIT_DATE, scope=dialog)
    page.enter("Requested time (Optional)", REQUEST["time"], scope=dialog)
    survey = journey.run.files / SURVEY_PHOTO
    subprocess.run(["convert", "-size", "320x240", "plasma:fractal", "-quality", "85", str(survey)], check=True)
    page.attach("Request attachments", survey, scope=dialog)
    page.find("text", SURVEY_PHOTO, scope=".attachment-chips")
    journey.shot("request-details")
    page.press("Next Section", scope=dialog)
    page.session.click(page.find("text", "Our company provides products", scope=dialog))
    page.press("Add product", scope=dialog)
    page.pick("Product 1 name", "r32", PRODUCT["name"], scope=dialog)
    page.fill("Quantity", str(QUANTITY), scope=dialog)
    # Saved without an employee from the top of the section, the refusal at the editor's foot comes into view
    # above the pinned buttons, where the window draws it. The button is pressed where it is: the driver's own
    # click would first scroll the editor to the button's place in the flow, its foot.
    resize_window(journey, REFUSAL_WINDOW)
    page.script("document.querySelector('.dialog').scrollTop = 0")
    page.script("arguments[0].click()", page.find("button", "Create Quotation", scope=dialog))
    page.wait_drawn_at_centre(page.find("text", "Assign An Employee.", scope=dialog), "the refusal")
    journey.shot("request-refused")
    resize_window(journey, MAIN_WINDOW)
    page.choose("Assign Employee", TECHNICIAN["choice"], scope=dialog)
    page.find("text", "Available for the requested window.", scope=dialog)
    journey.shot("request-resources")
    # The refusal left the editor scrolled down, its tabs under the pinned header: the pinned row moves on.
    page.press("Next Section", scope=dialog)
    totals = one_line(page.text_of("[aria-label='Live request totals']"))
    assert f"Grand total {GRAND_TOTAL}" in totals, f"the live totals read {totals!r}"
    journey.shot("request-quotation")
    page.press("Create Quotation", scope=dialog)

    details = f"dialog:Quotation · {REQUEST['quotation']}"
    page.find("text", f"{REQUEST['quotation']} · Quotation Created", scope=details)
    path = journey.run.files / f"{REQUEST['quotation']}.pdf"
    save_pdf(journey, "Download Quotation PDF", details, path, "quotation-save-dialog")
    text = one_line(pdf_text(path))
    for expected in (REQUEST["quotation"], f"Client: {CLIENT['name']}", f"TOTAL QUOTATION: {GRAND_TOTAL}"):
        assert expected in text, f"the quotation PDF lacks {expected!r}: {text}"
    journey.shot("request-saved")


def wait_for_bytes(path, expected, seconds=WAIT_SECONDS):
    """Waits until the file at `path` holds exactly `expected`: the program writes a download after the dialog closes."""
    deadline = time.monotonic() + seconds
    while not (path.exists() and path.read_bytes() == expected):
        assert time.monotonic() < deadline, f"{path.name} never came to hold the attachment's bytes"
        time.sleep(0.1)


def save_the_attachment_again(journey):
    """the request's attachment saved again through the GTK save dialog, byte for byte; a cancelled dialog saves nothing"""
    page = journey.page
    details = f"dialog:Quotation · {REQUEST['quotation']}"
    link = page.find("css", ".saved-attachments a", scope=details)
    assert page.script("return arguments[0].getAttribute('download')", link) == SURVEY_PHOTO, "the link names another file"
    folder = journey.run.files
    before = set(folder.iterdir())
    page.session.click(link)
    journey.run.answer_dialog(ATTACHMENT_SAVE_DIALOG, [["key", "Escape"]], on_shown=None)
    page.session.click(link)
    path = folder / "saved-again" / SURVEY_PHOTO
    path.parent.mkdir()
    journey.run.answer_save_dialog(ATTACHMENT_SAVE_DIALOG, path,
                                   on_shown=lambda: journey.shot_screen("attachment-save-dialog"))
    wait_for_bytes(path, (folder / SURVEY_PHOTO).read_bytes())
    assert set(folder.iterdir()) - before == {path.parent}, "the cancelled dialog saved a file"
    assert [entry.name for entry in path.parent.iterdir()] == [SURVEY_PHOTO], "the download left more than the file"


def convert_the_request(journey):
    """the request converted into its work order"""
    page = journey.page
    page.press("Continue to Work Order", scope=f"dialog:Quotation · {REQUEST['quotation']}")
    page.find("text", "Saved work order", scope=ORDER_DIALOG)
    summary = one_line(page.text_of("[role=dialog]"))
    assert "Unscheduled" in summary and f"Grand total {GRAND_TOTAL}" in summary, f"the new work order reads {summary!r}"
    journey.shot("work-order-converted")
    page.press("Close", scope=ORDER_DIALOG)


def schedule_it_from_the_calendar(journey):
    """the work order scheduled from the calendar's unscheduled visits"""
    page = journey.page
    open_page(page, "schedule")
    tasks = "[aria-label='Unscheduled Visits']"
    page.find("text", CLIENT["name"], scope=tasks)
    journey.shot("calendar-unscheduled")
    page.press("Schedule", scope=tasks)
    dialog = "dialog:Schedule Visit"
    page.enter("Schedule Date", VISIT_DATE, scope=dialog)
    page.enter("Schedule Time", REQUEST["time"], scope=dialog)
    page.choose("Schedule Employee", TECHNICIAN["choice"], scope=dialog)
    journey.shot("schedule-visit")
    page.press("Schedule Visit", scope=dialog)
    page.find("text", f"{REQUEST['order']} scheduled for {VISIT_DATE} {REQUEST['time']}")
    page.enter("Jump To Date", VISIT_DATE)
    visit = page.find("css", f".cal-day-column[data-date='{VISIT_DATE}'] .cal-visit")
    page.script("arguments[0].scrollIntoView({block: 'center'})", visit)
    assert CLIENT["name"] in page.script("return arguments[0].textContent", visit), "the visit card names another client"
    journey.shot("calendar-scheduled")


def open_the_visit(page):
    """Opens the work order from its card on the calendar."""
    page.session.click(page.find("css", f".cal-day-column[data-date='{VISIT_DATE}'] .cal-visit"))
    page.find("heading", f"Work order · {REQUEST['order']}")


def complete_the_work_order(journey):
    """the work order completed in its editor with findings and a photo"""
    page = journey.page
    open_the_visit(page)
    page.press("Edit Work Order", scope=ORDER_DIALOG)
    page.choose("Work-order status", "Completed", scope=ORDER_DIALOG)
    journey.shot("work-order-visit")
    page.press("Work & Documents", scope=ORDER_DIALOG)
    page.fill("Findings / work completed", FINDINGS, scope=ORDER_DIALOG)
    photo = journey.run.files / PHOTO
    subprocess.run(["convert", "-size", "320x240", "gradient:#3a6ea5-#f4d58d", str(photo)], check=True)
    page.attach("Request attachments", photo, scope=ORDER_DIALOG)
    page.find("text", PHOTO, scope=".attachment-chips")
    journey.shot("work-order-work")
    page.press("Save Work Order", scope=ORDER_DIALOG)
    page.wait_until("return !document.querySelector('[role=dialog]')", "the saved work order stayed open")
    open_the_visit(page)
    page.find("text", "Completed record · final operational details", scope=ORDER_DIALOG)
    journey.shot("work-order-completed")


def generate_the_service_report(journey):
    """the service report generated, saved as a PDF and read back"""
    page = journey.page
    page.press("Generate Service Report", scope=ORDER_DIALOG)
    page.find("text", "Service Report Saved", scope=ORDER_DIALOG, seconds=REPORT_WAIT_SECONDS)
    path = journey.run.files / f"{REQUEST['order']}.pdf"
    save_pdf(journey, "Download Service Report PDF", ORDER_DIALOG, path)
    assert pdf_page_count(path) >= 2, "the photo takes a page of its own after the report"
    text = one_line(scanned_pdf_text(path))
    for expected in ("Service report", REQUEST["order"], CLIENT["name"], FINDINGS):
        assert expected in text, f"page 1 of the service report does not show {expected!r}: {text}"


def generate_the_invoice(journey):
    """the invoice generated and its PDF saved and read back"""
    page = journey.page
    page.press("Generate Invoice PDF", scope=ORDER_DIALOG)
    page.find("text", "Invoice Saved", scope=ORDER_DIALOG)
    path = journey.run.files / f"{REQUEST['invoice']}.pdf"
    save_pdf(journey, "Download Invoice PDF", ORDER_DIALOG, path, "invoice-save-dialog")
    text = one_line(pdf_text(path))
    for expected in (REQUEST["invoice"], f"Work Order: {REQUEST['order']}", f"Customer: {CLIENT['name']}", f"Grand Total: {GRAND_TOTAL}"):
        assert expected in text, f"the invoice PDF lacks {expected!r}: {text}"
    journey.shot("work-order-invoiced")
    page.press("Close", scope=ORDER_DIALOG)
    use_theme(page, "dark")
    open_page(page, "billing", "Billing Sections", "Invoices")
    page.find("text", REQUEST["invoice"], scope="[aria-label='Invoice Documents']")
    journey.shot("invoices-dark")
    use_theme(page, "light")


ROW_TEXT = """
const [table, number] = arguments;
return [...document.querySelectorAll(`table[aria-label="${table}"] tbody tr`)].map((row) => row.innerText)
  .find((text) => text.includes(number)) ?? "";
"""


def row_of(page, table, number):
    """The words of the row of the table named `table` that holds `number`."""
    page.find("text", number, scope=f"table[aria-label='{table}']")
    return one_line(page.script(ROW_TEXT, table, number))


def the_service_work_is_still_there(journey):
    """the request, its completed work order and the invoice are still there, on screen and in the store"""
    page = journey.page
    open_page(page, "work", "Work Orders Sections", "Requests")
    assert CLIENT["name"] in row_of(page, "Requests Table", REQUEST["number"]), "the request lost its client"
    open_page(page, "work", "Work Orders Sections", "Work Orders")
    assert "Completed" in row_of(page, "Work Orders Table", REQUEST["order"]), "the work order is no longer completed"
    use_theme(page, "dark")
    page.press(f"Open work order {REQUEST['order']}")
    page.find("text", "Completed record · final operational details", scope=ORDER_DIALOG)
    for button in ("Download Invoice PDF", "Download Service Report PDF"):
        page.find("button", button, scope=ORDER_DIALOG)
    journey.shot("work-order-after-restart-dark")
    page.press("Close", scope=ORDER_DIALOG)
    use_theme(page, "light")
    open_page(page, "billing", "Billing Sections", "Invoices")
    assert GRAND_TOTAL in row_of(page, "Invoice Documents", REQUEST["invoice"]), "the invoice lost its total"

    state = stored_workspace(journey.run.data / "quorin.sqlite")
    [request] = state["requests"]
    [order] = state["orders"]
    assert [(file["name"], file["mime"]) for file in request["attachments"]] == [(SURVEY_PHOTO, "image/jpeg")], \
        "the request's photo is not stored"
    assert request["quotation"]["number"] == REQUEST["quotation"], f"the stored request holds {request['quotation']}"
    invoice = order["invoice"]
    stored = (order["number"], order["requestId"], order["status"], order["findings"], invoice["number"], invoice["grandTotalCents"])
    expected = (REQUEST["order"], request["id"], "Completed", FINDINGS, REQUEST["invoice"], GRAND_TOTAL_CENTS)
    assert stored == expected, f"the stored work order holds {stored}"
    stored_files = [(file["name"], file["mime"]) for file in order["attachments"]]
    assert stored_files[:2] == [(SURVEY_PHOTO, "image/jpeg"), (PHOTO, "image/png")], \
        f"the work order holds {stored_files}, not the request's photo and its own first"
    assert sorted(stored_files[2:]) == sorted(FINAL_DOCUMENTS.items()), \
        f"the work order holds {stored_files}, not the documents two windows added once it was completed"
    assert order["report"] and order["reportAt"], "the service report is not stored on the work order"
