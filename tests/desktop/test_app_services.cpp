// The platform's services as the game reaches them through the runtime.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/app_services.hpp"
#include "platform/files.hpp"
#include "platform/runtime.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::desktop::isWebAddress;

TEST(DesktopAppServices, OnlyWebAddressesGoToTheSystem) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org/support", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"https://example.org/\nrm -rf", false},
        {"", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
    }
}

TEST(DesktopAppServices, ThePlatformFolderHoldsTheDataUnlessTheCommandLineNamedOne) {
    std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / "desktop-xdg";
    // Stands in for the user's data folder while the test runs, so the expected path is known and
    // the real one is not involved.
    testing_support::ScopedEnv xdg("XDG_DATA_HOME", home.c_str());
    engine::Runtime runtime(engine::RuntimeOptions{AFTERHOURS_TEST_CONTENT, 1});

    // Set before attachAppServices(), which must leave a path that is already chosen alone. The
    // second round clears it first, and the platform folder is then filled in.
    engine::setPersistentDataPath("/tmp/chosen-by-the-player");
    engine::desktop::attachAppServices(runtime, true);
    EXPECT_EQ(engine::persistentDataPathWithoutCreating(), "/tmp/chosen-by-the-player");

    engine::setPersistentDataPath("");
    engine::desktop::attachAppServices(runtime, true);
    // Asks for the path without creating the folder, so the check itself leaves nothing on disk.
    EXPECT_EQ(engine::persistentDataPathWithoutCreating(), (home / "afterhours").string());
    EXPECT_FALSE(runtime.app().platformName.empty());
    EXPECT_TRUE(runtime.app().openUrlHandler);
    // The handler applies the web address rule too and reports the refusal by returning false.
    EXPECT_FALSE(runtime.app().openUrlHandler("file:///etc/passwd"));

    // Cleared first, so that later tests do not inherit a path to the folder removed next.
    engine::setPersistentDataPath("");
    std::filesystem::remove_all(home);
}

} // namespace

#endif
