/*
 * Builds a PDF as one string, appending the objects in order and noting where each begins, so that
 * the cross-reference table can be written after them. pdf_stream makes a body that can serve as
 * one of those objects.
 */
#include "pdf/pdf_file.h"

#include <cstdio>

namespace quorin {

std::string assemble_pdf(std::string_view header, const std::vector<std::string>& object_bodies) {
  size_t estimate = header.size() + 64 + object_bodies.size() * 48;
  for (const std::string& body : object_bodies) estimate += body.size();
  std::string out;
  out.reserve(estimate);
  out.append(header);

  std::vector<size_t> offsets;
  offsets.reserve(object_bodies.size());
  for (size_t i = 0; i < object_bodies.size(); ++i) {
    offsets.push_back(out.size());
    out.append(std::to_string(i + 1)).append(" 0 obj\n");
    out.append(object_bodies[i]);
    out.append("\nendobj\n");
  }

  size_t xref_offset = out.size();
  // One more than the object count, because the table also lists the free entry 0: three objects
  // give 4.
  std::string size = std::to_string(object_bodies.size() + 1);
  out.append("xref\n0 ").append(size).append("\n");
  out.append("0000000000 65535 f \n");
  char entry[32];
  for (size_t offset : offsets) {
    // A cross-reference entry must be exactly 20 bytes; the space before the line feed makes up
    // the last one.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out.append(entry);
  }
  out.append("trailer\n<< /Size ").append(size).append(" /Root 1 0 R >>\n");
  out.append("startxref\n").append(std::to_string(xref_offset)).append("\n%%EOF");
  return out;
}

std::string pdf_stream(std::string_view dictionary_entries, std::string_view data) {
  std::string body;
  body.reserve(dictionary_entries.size() + data.size() + 48);
  body.append("<< ").append(dictionary_entries);
  if (!dictionary_entries.empty()) body.push_back(' ');
  // /Length counts the data alone, not the line feed put before endstream.
  body.append("/Length ").append(std::to_string(data.size())).append(" >>\nstream\n");
  body.append(data);
  body.append("\nendstream");
  return body;
}

}  // namespace quorin
