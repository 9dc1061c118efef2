#include "DeferredUpdates.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NamedObject.h"
#include "ObjectPage.h"
#include "ObjectTypes.h"

namespace {

class TestSeries : public nobject {
public:
    explicit TestSeries(const char* name, bool series = true) : nobject(8), m_series(series)
    {
        SetNameRaw(name);
    }
    // A series that goes away leaves the list it waits in.
    ~TestSeries() override { ForgetDeferred(*this); }
    int TypeCode() const override { return m_series ? kTypeSeries : kTypeMatrix; }
    int IsSeriesLike() const override { return m_series ? 1 : 0; }

private:
    bool m_series;
};

// Records each batch; while a batch runs it tries to defer again.
class RecordingRefresh : public DeferredRefresh {
public:
    void RefreshSeries(const std::vector<nobject*>& series) override
    {
        std::vector<std::string> names;
        for (nobject* object : series)
            names.emplace_back(object->Name());
        batches.push_back(names);
        batchFlagSeen = IsBatchUpdate();
        suspendedDuringBatch = IsPageRefreshSuspended();
        if (!series.empty())
            deferredDuringBatch = DeferUpdate(*series.front());
    }

    std::vector<std::vector<std::string>> batches;
    bool batchFlagSeen = false;
    bool suspendedDuringBatch = true;
    bool deferredDuringBatch = true;
};

class DeferredUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDeferredRefresh(&refresh); }
    void TearDown() override
    {
        InstallDeferredRefresh(nullptr);
        SetDeferredNesting(true);
    }

    RecordingRefresh refresh;
};

TEST_F(DeferredUpdatesTest, NestedScopesRefreshOnceWhenTheOutermostEnds)
{
    TestSeries x("X"), y("Y");
    TestSeries m("M", false);
    EXPECT_FALSE(DeferUpdate(x)) << "no scope: refresh at once";
    {
        DeferredUpdates outer;
        EXPECT_TRUE(IsCollectingDeferredUpdates());
        {
            DeferredUpdates inner;
            EXPECT_TRUE(DeferUpdate(x));
            EXPECT_TRUE(DeferUpdate(x));
            EXPECT_FALSE(DeferUpdate(m)) << "only series wait for the batch";
        }
        EXPECT_TRUE(refresh.batches.empty()) << "inner scopes only add";
        EXPECT_TRUE(DeferUpdate(y));
        EXPECT_EQ(outer.Pending().size(), 2u);
    }
    ASSERT_EQ(refresh.batches.size(), 1u);
    EXPECT_EQ(refresh.batches[0], (std::vector<std::string>{"X", "Y"}));
    EXPECT_TRUE(refresh.batchFlagSeen);
    EXPECT_FALSE(refresh.suspendedDuringBatch);
    EXPECT_FALSE(refresh.deferredDuringBatch) << "refreshes made by the batch happen at once";
    EXPECT_FALSE(IsBatchUpdate());
    EXPECT_FALSE(IsCollectingDeferredUpdates());
    EXPECT_EQ(DeferredUpdatesHead(), nullptr);
}

TEST_F(DeferredUpdatesTest, FlushRunsOnlyForNewAdditions)
{
    TestSeries x("X");
    DeferredUpdates scope;
    scope.Flush();
    EXPECT_TRUE(refresh.batches.empty());
    scope.Add(x);
    scope.Flush();
    scope.Flush();
    EXPECT_EQ(refresh.batches.size(), 1u);
    // The list is kept: a later addition refreshes both.
    TestSeries y("Y");
    DeferUpdate(y);
    scope.Flush();
    ASSERT_EQ(refresh.batches.size(), 2u);
    EXPECT_EQ(refresh.batches[1], (std::vector<std::string>{"X", "Y"}));
    scope.Clear();
}

TEST_F(DeferredUpdatesTest, SwitchingCollectionOffDropsWhatWasCollected)
{
    TestSeries x("X");
    {
        DeferredUpdates outer;
        DeferredUpdates inner;
        EXPECT_TRUE(DeferUpdate(x));
        inner.SetCollecting(false);
        EXPECT_FALSE(outer.IsCollecting());
        EXPECT_TRUE(outer.Pending().empty());
        EXPECT_FALSE(DeferUpdate(x));
        EXPECT_FALSE(IsPageRefreshSuspended());
    }
    EXPECT_TRUE(refresh.batches.empty());
}

TEST_F(DeferredUpdatesTest, DestroyedSeriesLeaveTheList)
{
    TestSeries kept("KEPT");
    {
        DeferredUpdates scope;
        auto* gone = new TestSeries("GONE");
        EXPECT_TRUE(DeferUpdate(*gone));
        EXPECT_TRUE(DeferUpdate(kept));
        delete gone;
        EXPECT_EQ(scope.Pending().size(), 1u);
    }
    ASSERT_EQ(refresh.batches.size(), 1u);
    EXPECT_EQ(refresh.batches[0], std::vector<std::string>{"KEPT"});
}

TEST_F(DeferredUpdatesTest, WithoutNestingScopesStayOffTheChain)
{
    SetDeferredNesting(false);
    TestSeries x("X");
    DeferredUpdates scope;
    EXPECT_FALSE(scope.IsRegistered());
    EXPECT_EQ(DeferredUpdatesHead(), nullptr);
    EXPECT_FALSE(DeferUpdate(x));
    EXPECT_TRUE(scope.Add(x));
    EXPECT_FALSE(scope.Add(x));
}

} // namespace
