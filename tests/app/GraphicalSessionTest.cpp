// The check made before Qt starts: is there a display to open windows on?
#include "GraphicalSession.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicalSessionTest, DisplayOrAPlatformWithoutOne) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
        bool available;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},
        {nullptr, nullptr, "offscreen:configfile=/tmp/screen.json", true},
        {nullptr, nullptr, "vnc", true},
        {nullptr, nullptr, "xcb", false},
        {nullptr, "wayland-0", "xcb", false},
        {":0", nullptr, "xcb", true},
        {":0", nullptr, "wayland", false},
        {nullptr, "wayland-0", "wayland-egl", true},
        {":0", nullptr, "wayland;xcb", true},
        {nullptr, nullptr, "wayland;xcb", false},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        if (c.display) env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        if (c.wayland) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
        if (c.platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        EXPECT_EQ(GraphicalSession::Available(env), c.available)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.platform ? c.platform : "-");
    }
}

} // namespace
