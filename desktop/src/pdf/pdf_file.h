#pragma once
// The frame shared by every PDF file the program writes: the header, numbered
// objects of generation 0, one cross-reference section and the trailer.

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// Object n of the file is object_bodies[n - 1]; object 1 must be the catalog.
// The file ends with "%%EOF" and no line feed after it.
std::string assemble_pdf(std::string_view header, const std::vector<std::string>& object_bodies);

// A stream object body: the dictionary entries before /Length, then the data.
std::string pdf_stream(std::string_view dictionary_entries, std::string_view data);

}  // namespace quorin
