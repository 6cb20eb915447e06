#pragma once
// volk, as every file of the client includes it. Where the game libraries are shared libraries,
// volk's function pointers are exported from this library for the others that call Vulkan; under
// their own names they would stand in for the Vulkan loader's functions of the same name (the
// loader, opened later, calls some of them itself, and would jump into a pointer). The generated
// header renames them there (orv_volk_vkCmdDraw for vkCmdDraw) and is empty elsewhere.
#include <orv_volk_names.h>

#include <volk.h>
