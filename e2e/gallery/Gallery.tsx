import "./gallery.css";
import { TitleBarSection } from "./sections/TitleBarSection";
import { ControlsSection } from "./sections/ControlsSection";
import { DirectorySection } from "./sections/DirectorySection";
import { SearchSection } from "./sections/SearchSection";
import { DialogSection } from "./sections/DialogSection";
import { LanguagesSection } from "./sections/LanguagesSection";
import { EditorWidgetsSection } from "./sections/EditorWidgetsSection";

/** Every shared widget on one page, for the end-to-end tests and their screenshots. */
export function Gallery() {
  return (
    <div className="gallery">
      <TitleBarSection />
      <ControlsSection />
      <DirectorySection />
      <SearchSection />
      <DialogSection />
      <LanguagesSection />
      <EditorWidgetsSection />
    </div>
  );
}
