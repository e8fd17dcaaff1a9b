#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/server/support/TestDatabase.h"

// A test run once on each storage backend, on a fresh database of its own. SetUp skips (where
// that is allowed) or fails when the backend cannot be had; a fixture that goes on setting up
// after StorageBackendTest::SetUp does so only when databaseReady().
class StorageBackendTest : public testing::TestWithParam<TestDatabase::Backend> {
  public:
    static constexpr TestDatabase::Backend kBackends[] = {TestDatabase::Backend::Sqlite,
                                                          TestDatabase::Backend::Postgres};

    // "Sqlite" or "Postgres", the last part of each test's name.
    static std::string paramName(const testing::TestParamInfo<TestDatabase::Backend>& info) {
        return TestDatabase::nameOf(info.param);
    }

  protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (!database->missing()) return;
        if (database->maySkip()) GTEST_SKIP() << *database->missing();
        FAIL() << *database->missing();
    }

    bool databaseReady() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<TestDatabase> database;
};
