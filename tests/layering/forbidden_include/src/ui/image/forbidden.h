#pragma once

#include "ui/image/picture_box.h"
#include "ui/settings/main_frm.h"
