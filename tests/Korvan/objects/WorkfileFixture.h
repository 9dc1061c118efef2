#pragma once

// Workbooks made, saved and read back in a folder of their own: each test
// starts with the folder empty and ends with it removed, the workbooks it
// made or opened deleted and no current workfile.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "Series.h"
#include "TestSupport.h"
#include "Workbook.h"

class WorkfileFixture : public ::testing::Test {
protected:
    // Starts the test in an empty folder of that name under the test home.
    void UseFolder(const char* name)
    {
        ClearError();
        m_folder = TestHome() / name;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete m_book;
        m_book = nullptr;
        delete m_opened;
        m_opened = nullptr;
        std::filesystem::remove_all(m_folder);
    }

    // A numeric series of that name added to the page; observation obs
    // holds value(obs).
    static series* AddSeries(workfile& page, const char* name, const std::function<double(int)>& value)
    {
        auto* column = new series(true);
        column->SetNameRaw(name);
        EXPECT_TRUE(page.AddObject(*column)) << name;
        for (int obs = 0; obs < page.ObsCount(); ++obs)
            column->SetValueAt(obs, value(obs));
        return column;
    }

    std::filesystem::path m_folder;
    // The workbook the test made, and one it opened from a file.
    workbook* m_book = nullptr;
    workbook* m_opened = nullptr;
};
