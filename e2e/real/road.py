"""The owner's main road through the real program, step by step in the order a new business walks it."""
import journey
import recovery_road
import service_road
import two_windows_road
import update_road

STEPS = [
    journey.start_on_the_sign_in_screen,
    journey.sign_up_with_email,
    journey.set_the_master_password,
    journey.switch_to_the_dark_theme_and_back,
    journey.add_a_client,
    journey.add_a_service,
    journey.add_a_product,
    service_road.add_a_technician,
    service_road.take_a_service_request,
    service_road.save_the_attachment_again,
    service_road.convert_the_request,
    service_road.schedule_it_from_the_calendar,
    two_windows_road.documents_from_two_windows_on_the_open_order,
    two_windows_road.a_checklist_item_reworded_in_the_window_and_ticked_in_another_copy,
    service_road.complete_the_work_order,
    service_road.generate_the_service_report,
    service_road.generate_the_invoice,
    journey.export_a_category_report,
    journey.back_up_now,
    two_windows_road.documents_from_two_windows_on_the_completed_order,
    two_windows_road.the_equipment_editor_beside_another_copy,
    two_windows_road.the_settings_page_beside_another_copy,
    journey.close_the_window,
    update_road.an_update_is_offered_after_unlocking,
    update_road.app_updates_shows_the_release,
    update_road.an_install_waits_for_unsaved_work,
    update_road.an_install_waits_for_an_open_save_dialog,
    update_road.closing_the_window_mid_download_leaves_no_package,
    update_road.the_update_installs_and_the_program_ends,
    journey.unlock_offline_with_the_master_password,
    service_road.the_service_work_is_still_there,
    journey.every_record_is_still_there,
    recovery_road.an_unreadable_workspace_opens_on_its_recovery_screen_and_restores,
    journey.a_window_destroyed_from_outside_ends_the_program_its_own_way,
    journey.the_program_users_run_cannot_be_driven,
]
