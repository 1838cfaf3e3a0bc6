#include "platform/dos.h"
#include "platform/machine.h"

#include <gtest/gtest.h>
