// The terminal's history.txt, with cadhost at a terminal (tmux) as a person
// types: two terminal sessions on one home both keep their lines, and a full
// disk when the lines are added leaves the former history whole.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "file_safety_support.h"
#include "small_disk.h"

namespace {

using namespace filesafety;

std::string shell_output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class TerminalHistory : public FileSafetyTest {
protected:
    void SetUp() override
    {
        FileSafetyTest::SetUp();
        ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0)
            << "tmux is needed (.ci/install-deps installs it)";
        socket_ = "cadhost_history_" + std::to_string(getpid());
    }
    void TearDown() override
    {
        shell_output(tmux() + " kill-server");
        FileSafetyTest::TearDown();
    }
    std::string tmux() const { return "tmux -L " + socket_; }

    // A terminal named name running cadhost on the home, at its first prompt.
    void start(const std::string& name, const std::string& home)
    {
        shell_output(tmux() + " new-session -d -s " + name + " -x 120 -y 40 " +
                     shell_quoted(kProgram + " --home " + shell_quoted(home)));
        screen_with(name, "Command:");
    }
    void type(const std::string& name, const std::string& line)
    {
        shell_output(tmux() + " send-keys -t " + name + " " + shell_quoted(line) + " Enter");
    }
    std::string screen(const std::string& name)
    {
        return shell_output(tmux() + " capture-pane -p -t " + name);
    }
    std::string screen_with(const std::string& name, const std::string& text)
    {
        std::string shown;
        for (int i = 0; i < 200; ++i) {
            shown = screen(name);
            if (shown.find(text) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return shown;
    }
    // Types QUIT and waits until the program has ended.
    void quit(const std::string& name)
    {
        type(name, "QUIT");
        for (int i = 0; i < 200 && shell_output(tmux() + " has-session -t " + name).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::string socket_;
};

TEST_F(TerminalHistory, TwoTerminalSessionsBothKeepTheirLines)
{
    write_text(path("history.txt"), "(setq former 1)\n");
    start("one", home());
    start("two", home());
    type("one", "(setq a 11)");
    screen_with("one", "\n11");
    type("two", "(setq b 22)");
    screen_with("two", "\n22");
    quit("one");
    quit("two");
    EXPECT_EQ(file_text(path("history.txt")), "(setq former 1)\n(setq a 11)\nQUIT\n(setq b 22)\nQUIT\n");

    // The next session brings back both: Up five times reaches the former line.
    start("three", home());
    for (int i = 0; i < 5; ++i) shell_output(tmux() + " send-keys -t three Up");
    shell_output(tmux() + " send-keys -t three Enter");
    const std::string shown = screen_with("three", "\n1\n");
    EXPECT_NE(shown.find("Command: (setq former 1)\n1"), std::string::npos) << shown;
}

TEST_F(TerminalHistory, AFullDiskLeavesTheFormerHistoryWhole)
{
    SmallDisk disk(path("disk"));
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    std::string former;
    for (int i = 0; i < 200; ++i) former += "(setq line " + std::to_string(i) + ")\n";
    write_text(disk.folder() + "/history.txt", former);
    start("full", disk.folder());
    disk.fill();
    type("full", "(setq after 33)");
    screen_with("full", "\n33");
    quit("full");
    EXPECT_EQ(file_text(disk.folder() + "/history.txt"), former);
    disk.empty();
}

}  // namespace
