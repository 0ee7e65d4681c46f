#include "app/core/json/json.h"

#include <gtest/gtest.h>

using namespace orvane::json;

TEST(JsonKit, placeholder) { EXPECT_TRUE(JsonValue::parse("{}").isRight()); }
