// The common library reads the program's settings through the program's
// host callback: the default data folder completes file names, and the
// dialog-case setting decides the case of dialog text.
#include <gtest/gtest.h>

#include "KorvanIni.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

TEST(HostValuesTest, CommonLibraryReadsTheSettingsObject)
{
    krvcommon_initialize(&TheKrvCommonCallback());
    vstring withoutSettings("data.kwf");
    withoutSettings.addPathIfNone();
    EXPECT_STREQ(withoutSettings.optr(), "data.kwf");

    TKorvanIni ini;
    ini.SetWorkingDirectory(vstring("/srv/data"), false);
    pKorvanIni = &ini;
    vstring name("data.kwf");
    name.addPathIfNone();
    EXPECT_STREQ(name.optr(), "/srv/data/data.kwf");
    for (int lower : {0, 1}) {
        ini.DlgLowerCase = lower;
        vstring text("Mixed Case");
        EXPECT_STREQ(text.dlgCase().optr(), lower ? "mixed case" : "MIXED CASE") << lower;
    }
    EXPECT_TRUE(TheKrvCommonCallback().GetHostValue("pKorvanIni->Other").isNull());
    pKorvanIni = nullptr;
}

} // namespace
