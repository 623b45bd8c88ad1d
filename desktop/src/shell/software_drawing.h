#pragma once
// Drawing on a machine without a graphics processor. There every OpenGL
// context is Mesa's software rasterizer: loading and starting it costs each
// process about 20 MB and the first web view a few hundred milliseconds, and
// compositing pages through it doubles the web process's memory. Such a
// machine draws the windows and pages without OpenGL instead.

#include <filesystem>

namespace quorin {

// Whether the folder of the kernel's graphics devices holds a render node,
// the device a graphics processor draws through.
bool has_render_node(const std::filesystem::path& device_folder = "/dev/dri");

// On a machine without a render node: tells GTK not to look for OpenGL and
// the web engine neither to look for a render device nor to share rendered
// pages as device buffers, unless the environment already says otherwise.
// Called before GTK starts, and again by whoever builds web views; true when
// the web views should also draw without hardware acceleration.
bool use_software_drawing(const std::filesystem::path& device_folder = "/dev/dri");

}  // namespace quorin
