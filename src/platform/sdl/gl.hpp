#pragma once

// The one place that includes the GL headers: OpenGL ES 3.0 entry points, which
// glvnd also routes to a desktop GL 3.3 core context.
#include <GLES3/gl3.h>
