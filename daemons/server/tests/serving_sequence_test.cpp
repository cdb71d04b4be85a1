/*
 * Runs ServingSequence::Serve with a real DaemonServer and a locator file in a temporary directory
 * that TEMP points at. One test follows a whole run on a second thread, from the published port
 * through Stop to the file's removal. The other makes the directory writable by others and expects
 * Serve to return 1 without ever listening.
 */
#include "daemons/server/serving_sequence.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "daemons/server/procedure_dispatcher.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace daemons {
namespace {

// TEMP is this process's own; each test sets it, and the tests of this program run one by one.
class ServingSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TEMP", m_dir.Path().c_str(), 1); }
  void TearDown() override { unsetenv("TEMP"); }

  kt_testing::TempDirectory m_dir;
  ProcedureDispatcher m_dispatcher;
};

TEST_F(ServingSequenceTest, PublishesItsPortServesUntilStoppedAndWithdrawsTheFile) {
  const std::string locatorPath = m_dir.File("test.dat");
  const ServingSequence serving("test", "test.dat");
  DaemonServer server(m_dispatcher);
  bool fileThereBeforeWithdraw = false;
  int status = -1;
  ::testing::internal::CaptureStderr();
  // Serve blocks until the server is stopped, hence the thread. It writes status and
  // fileThereBeforeWithdraw without a lock, so the test reads them only after join.
  std::thread daemon([&] {
    // Port 0 lets the system choose a free port, which is why the expected text is built from
    // server.Port() afterwards.
    status = serving.Serve(server, 0,
                           [&] { fileThereBeforeWithdraw = std::filesystem::exists(locatorPath); });
  });
  // The file is written whole (renamed into place), so text that ends its line is all of it.
  std::string published;
  const bool seen = kt_testing::WaitUntil([&] {
    published = kt_testing::ReadTextFile(locatorPath);
    return !published.empty() && published.back() == '\n';
  });
  // Stop and join come before every assertion: a failed ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the whole process.
  server.Stop();
  daemon.join();
  // Taken after the join so that the closing "stopped" line is in the captured text.
  const std::string log = ::testing::internal::GetCapturedStderr();
  const std::string port = std::to_string(server.Port());

  ASSERT_TRUE(seen);
  EXPECT_EQ(published, port + "\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fileThereBeforeWithdraw);
  EXPECT_FALSE(std::filesystem::exists(locatorPath));
  EXPECT_EQ(log, "test: serving on 127.0.0.1:" + port + " (" + locatorPath + ")\ntest: stopped\n");
}

TEST_F(ServingSequenceTest, LocatorDirectoryOpenToOthersEndsTheStartBeforeListening) {
  // 0733 lets group and others create and rename entries in the directory; the owner keeps full
  // access, so the refusal can't come from a failed write.
  ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0733), 0);
  const ServingSequence serving("test", "test.dat");
  DaemonServer server(m_dispatcher);
  bool ranBeforeWithdraw = false;
  ::testing::internal::CaptureStderr();
  const int status = serving.Serve(server, 0, [&] { ranBeforeWithdraw = true; });
  const std::string log = ::testing::internal::GetCapturedStderr();
  ::chmod(m_dir.Path().c_str(), 0700);

  EXPECT_EQ(status, 1);
  // Port 0 here shows that no listening port was ever assigned.
  EXPECT_EQ(server.Port(), 0);
  EXPECT_FALSE(ranBeforeWithdraw);
  // rfind with position 0 matches only at the very start, so this tests the log's prefix.
  EXPECT_EQ(log.rfind("test: ", 0), 0u) << log;
  EXPECT_NE(log.find("; not started\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace daemons
