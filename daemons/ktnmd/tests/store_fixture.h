#pragma once
// The fixture of the tests that work on an NmStore directly: a store opened in a temporary
// directory, which a test may reopen to see what outlives it, and a read that fails the test when
// the store cannot answer. The store's clock stands still until the test moves it, so that
// the age of its shared read transaction is the test's to set, however slow the machine.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "daemons/ktnmd/nm_store.h"
#include "testing/temp_directory.h"

namespace ktnmd::testing {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void Reopen() {
    m_store.reset();
    std::string error;
    m_store = NmStore::Open(m_dir.File("store.db"), &error, [this] { return m_now; });
    ASSERT_NE(m_store, nullptr) << error;
  }
  std::optional<SettingValue> Get(const char* section, const char* key) {
    std::optional<SettingValue> value;
    EXPECT_TRUE(m_store->GetSetting(section, key, value));
    return value;
  }

  kt_testing::TempDirectory m_dir;
  std::chrono::steady_clock::time_point m_now;
  std::unique_ptr<NmStore> m_store;
};

}  // namespace ktnmd::testing
