#pragma once

#include "ui/canvas_group.hpp"
