// The check made before Qt starts: is there a display to open windows on, and which platform does
// Qt get?
#include "GraphicalSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Displays that answer, and a plugin folder that holds Qt's Wayland plugin.
class GraphicalSessionTest : public ::testing::Test {
  protected:
    // The plugin file stays empty, so its name in the folder is all that the cases below can rely
    // on.
    void SetUp() override {
        QFile plugin(plugins.filePath(QStringLiteral("libqwayland-generic.so")));
        ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
        // An empty answer means that the display is usable; other text is the reason it is not.
        // The lambda reads deadX11 at the time of the call, so a test can name dead displays after
        // SetUp.
        probes.x11 = [this](const QString& display) {
            return deadX11.contains(display) ? QStringLiteral("it does not answer") : QString();
        };
        probes.wayland = GraphicalSession::SystemProbes(QProcessEnvironment()).wayland; // the real socket
        // The folder without the plugin comes first, so the search has to go on to the second one.
        probes.pluginFolders = {empty.path(), plugins.path()};
    }
    void TearDown() override {
        // The descriptor is still -1 in a test that never called listenAt, and there is nothing to
        // close then.
        if (listening >= 0) ::close(listening);
    }

    // A compositor's socket that accepts connections, in a scratch runtime folder.
    void listenAt(const QString& name) {
        const QByteArray path = QFile::encodeName(runtime.filePath(name));
        // Zeroed, because the copy below brings no terminator: the zero after the path ends it.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, to keep one byte for that zero. A long temporary folder path stops the
        // test here instead of being cut short.
        ASSERT_LT(path.size(), static_cast<qsizetype>(sizeof address.sun_path));
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening, 0);
        ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // bind creates the socket file, but a connection is refused until listen has run. Nothing
        // calls accept, so connections wait in the queue, whose length is asked for as 4; many
        // more Wayland cases can need a longer one.
        ASSERT_EQ(::listen(listening, 4), 0);
    }

    QTemporaryDir plugins;
    QTemporaryDir empty;
    QTemporaryDir runtime;
    // Displays the X11 probe reports as silent; a display not named here answers.
    QStringList deadX11;
    GraphicalSession::Probes probes;
    int listening = -1;
};

TEST_F(GraphicalSessionTest, DisplayOrAPlatformWithoutOne) {
    listenAt(QStringLiteral("wayland-0"));
    deadX11 << QStringLiteral(":9");
    // A null pointer leaves the variable out of the environment, while "" sets it to an empty
    // value. The first two rows expect the same outcome for both.
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
        const char* chosen; // the platform Qt is started with; nullptr when the program stops
        const char* said;   // a part of the line said when it stops
    };
    // Without a platform, X11 goes before Wayland: ":0" with "wayland-0" gives xcb, and a dead
    // ":9" with "wayland-0" falls back to wayland. A named platform is kept as written or refused,
    // without a fallback. A list such as "wayland;xcb" gives the first entry that works, and when
    // none does the reasons are joined with a semicolon.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, GraphicalSession::NeededMessage},
        {"", "", "", nullptr, GraphicalSession::NeededMessage},
        {":0", nullptr, nullptr, "xcb", nullptr},
        {":0", "wayland-0", nullptr, "xcb", nullptr},
        {nullptr, "wayland-0", nullptr, "wayland", nullptr},
        {":9", nullptr, nullptr, nullptr, "the X11 display :9 (DISPLAY): it does not answer."},
        {":9", "wayland-0", nullptr, "wayland", nullptr},
        {":9", "wayland-1", nullptr, nullptr,
         "(DISPLAY): it does not answer; the Wayland display wayland-1 "
         "(WAYLAND_DISPLAY): no compositor listens at "},
        {nullptr, "wayland-1", nullptr, nullptr, "wayland-1 (No such file or directory)."},
        {nullptr, nullptr, "offscreen", "offscreen", nullptr},
        {nullptr, nullptr, "offscreen:configfile=/tmp/screen.json", "offscreen:configfile=/tmp/screen.json",
         nullptr},
        {nullptr, nullptr, "vnc", "vnc", nullptr},
        {nullptr, nullptr, "xcb", nullptr, "QT_QPA_PLATFORM=xcb: DISPLAY is not set for X11."},
        {nullptr, "wayland-0", "xcb", nullptr, "DISPLAY is not set"},
        {":0", nullptr, "xcb", "xcb", nullptr},
        {":9", nullptr, "xcb", nullptr,
         "QT_QPA_PLATFORM=xcb: the X11 display :9 (DISPLAY): it does not answer."},
        {":0", nullptr, "wayland", nullptr, "WAYLAND_DISPLAY is not set"},
        {nullptr, "wayland-0", "wayland-egl", "wayland-egl", nullptr},
        {":0", nullptr, "wayland;xcb", "xcb", nullptr},
        {":0", "wayland-1", "wayland;xcb", "xcb", nullptr},
        {nullptr, nullptr, "wayland;xcb", nullptr,
         "WAYLAND_DISPLAY is not set for Wayland; DISPLAY is not set for X11."},
    };
    for (const Case& c : cases) {
        // Starts empty, so the DISPLAY of the machine running the tests cannot leak into a case.
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (c.display) env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        if (c.wayland) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
        if (c.platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        const GraphicalSession::Choice choice = GraphicalSession::Choose(env, probes);
        // Labels the row in a failure, with "-" for an unset variable: ":9 wayland-0 -".
        const std::string name = std::string(c.display ? c.display : "-") + " " +
                                 (c.wayland ? c.wayland : "-") + " " + (c.platform ? c.platform : "-");
        if (c.chosen) {
            EXPECT_EQ(choice.platform, QLatin1String(c.chosen)) << name;
            EXPECT_TRUE(choice.problem.isEmpty()) << name << ": " << choice.problem.toStdString();
        } else {
            // A part is compared because the full text can hold the path of the temporary runtime
            // folder, which changes from run to run.
            EXPECT_TRUE(choice.problem.contains(QLatin1String(c.said)))
                << name << ": " << choice.problem.toStdString();
            EXPECT_FALSE(choice.problem.contains(QLatin1Char('\n'))) << name;
        }
    }
}

// Takes away one requirement at a time while the socket keeps listening, so each message can be
// put down to the piece that is missing.
TEST_F(GraphicalSessionTest, WaylandNeedsItsRuntimeFolderAndQtsPlugin) {
    listenAt(QStringLiteral("wayland-0"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    EXPECT_EQ(
        GraphicalSession::Choose(env, probes).problem,
        "ORVELLE needs a graphical session: the Wayland display wayland-0 (WAYLAND_DISPLAY): XDG_RUNTIME_DIR "
        "is not set.");

    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    EXPECT_EQ(GraphicalSession::Choose(env, probes).platform, "wayland");
    probes.pluginFolders = {empty.path()};
    EXPECT_EQ(
        GraphicalSession::Choose(env, probes).problem,
        "ORVELLE needs a graphical session: the Wayland display wayland-0 (WAYLAND_DISPLAY): Qt's Wayland "
        "plugin (package qt6-wayland) is not installed.");

    // An absolute WAYLAND_DISPLAY is the socket itself.
    probes.pluginFolders = {plugins.path()};
    // With the runtime folder gone again, a relative name could not be resolved; success here has
    // to come from the absolute path.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), runtime.filePath(QStringLiteral("wayland-0")));
    EXPECT_EQ(GraphicalSession::Choose(env, probes).platform, "wayland");
}

// A real X server that answers and refuses: Xvfb with a cookie that the client may or may not have.
class RefusingXServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        // The test packages install Xvfb; without it this test fails rather than passing unseen.
        ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is not installed (scripts/install-deps.sh test installs it)";
        // One entry for any display: family FamilyWild, empty address and display number.
        QByteArray entry("\xff\xff\0\0\0\0\0\x12MIT-MAGIC-COOKIE-1\0\x10", 2 + 2 + 2 + 2 + 18 + 2);
        // These 16 characters match the length byte \x10 that ends the entry's first part, as \x12
        // matches the 18 characters of the name. The first part is built with an explicit size
        // because a zero byte would otherwise end it.
        entry += QByteArray("0123456789abcdef");
        QFile file(cookie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry);
        // Closing flushes the cookie to disk before the server reads the file.
        file.close();
        // -displayfd 1: the server takes a free display number and writes it to its output once it listens.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"),
                            cookie, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(server.waitForStarted(60000)) << server.errorString().toStdString();
        // Waits in steps of at most a second until a whole line is there, the server has ended or
        // two minutes are over. In the last two cases the number can be empty, and the assertion
        // below then shows the server's own error output.
        const QDeadlineTimer deadline(120000);
        while (!server.canReadLine() && server.state() == QProcess::Running && !deadline.hasExpired())
            server.waitForReadyRead(1000);
        const QByteArray number = server.readLine().trimmed();
        ASSERT_FALSE(number.isEmpty()) << server.readAllStandardError().toStdString();
        // A line "99" becomes the display ":99".
        display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    void TearDown() override {
        // Reached when SetUp failed before the server ran, and after a test that has stopped the
        // server itself.
        if (server.state() == QProcess::NotRunning) return;
        server.terminate();
        if (!server.waitForFinished(60000)) server.kill();
    }

    // Declared before the two paths, which are initialised from it, and before the server, which
    // is therefore destroyed while the folder still exists.
    QTemporaryDir folder;
    const QString cookie = folder.filePath(QStringLiteral("cookie"));
    // Never created, so a client pointed at it has no cookie to show.
    const QString noCookie = folder.filePath(QStringLiteral("missing"));
    QProcess server;
    QString display;
};

TEST_F(RefusingXServerTest, TheProgramSaysTheServerRefusedIt) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Either variable could lead the program away from the X11 display: to a Wayland fallback or
    // to a platform named outright.
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XAUTHORITY"), noCookie);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ORVELLE_PROGRAM), {});
    // A program that got past the check and opened its window would not end by itself and would
    // fail here.
    ASSERT_TRUE(program.waitForFinished(120000));
    // Both channels are joined, so a stray line on either one breaks the count of line ends below.
    const QString said =
        QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
    // One line: the server's own reason, which libxcb would write on a line of its own, is part of it.
    const QString start =
        QStringLiteral(
            "ORVELLE needs a graphical session: the X11 display %1 (DISPLAY): it refused the connection (")
            .arg(display);
    EXPECT_TRUE(said.startsWith(start) && said.endsWith(QLatin1String(").\n")) &&
                said.count(QLatin1Char('\n')) == 1)
        << said.toStdString();
    // The first letter is left out so that a capital or a small one both match.
    EXPECT_TRUE(said.contains(QLatin1String("uthorization"))) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 1);
}

TEST_F(RefusingXServerTest, ProbeTellsRefusedFromAnsweredAndSilent) {
    // The probe gets an empty environment object; the cookie file is switched through the
    // process's own XAUTHORITY, which the X client library reads.
    const auto x11 = GraphicalSession::SystemProbes(QProcessEnvironment()).x11;
    // A null array means unset, as opposed to set but empty; the restore at the end depends on the
    // difference.
    const QByteArray before = qgetenv("XAUTHORITY");
    qputenv("XAUTHORITY", QFile::encodeName(noCookie));
    EXPECT_TRUE(x11(display).startsWith(QLatin1String("it refused the connection (")))
        << x11(display).toStdString();
    qputenv("XAUTHORITY", QFile::encodeName(cookie));
    // The same server accepts the client once the cookie is offered, so the refusal above came
    // from the missing cookie.
    EXPECT_EQ(x11(display), QString());
    server.terminate();
    // The server must be gone before the next probe, otherwise it could still answer.
    ASSERT_TRUE(server.waitForFinished(60000));
    EXPECT_EQ(x11(display), QStringLiteral("it does not answer"));
    if (before.isNull())
        qunsetenv("XAUTHORITY");
    else
        qputenv("XAUTHORITY", before);
}

} // namespace
