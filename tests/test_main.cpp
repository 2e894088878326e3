// Every test fails on a logged error that it did not ask for with ExpectLoggedErrors.

#include <gtest/gtest.h>

#include "app/app_registry.h"
#include "engine/assets/resources.h"
#include "engine/platform/log.h"
#include "test_support.h"

namespace {
int expectedErrors = 0;
}  // namespace

namespace testing_support {

ExpectLoggedErrors::ExpectLoggedErrors(int count) : before(engine::Log::ErrorCount()), count(count) {
    expectedErrors += count;
}

ExpectLoggedErrors::~ExpectLoggedErrors() {
    EXPECT_EQ(engine::Log::ErrorCount() - before, count) << "logged errors";
    expectedErrors -= count;
}

}  // namespace testing_support

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    app::RegisterAllTypes();
    // The shipped assets, unless a test points elsewhere: some game tables load once, on first use.
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::Log::SetListener([](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && expectedErrors == 0)
            ADD_FAILURE() << "unexpected logged error: " << text;
    });
    return RUN_ALL_TESTS();
}
