#include "ObjectCodeTables.h"

#include <algorithm>
#include <iterator>

namespace {

// The end record's token and code are 0, as in every member table: a
// finder that answers the end record's token for a name the table lacks
// must not see a member class there.
constexpr MemberKeyword kCommonMembers[] = {
    {"@NAME", kTokenMember, kMemberName, 0},
    {"@DISPLAYNAME", kTokenMember, kMemberDisplayName, 0},
    {"@DISPNAME", kTokenMember, kMemberDisplayName, kKeywordAlternative},
    {"@TYPE", kTokenMember, kMemberType, 0},
    {"@DTYPE", kTokenMember, kMemberDetailedType, kKeywordAlternative},
    {"@DETAILEDTYPE", kTokenMember, kMemberDetailedType, 0},
    {"@UNITS", kTokenMember, kMemberUnits, kKeywordAlternative},
    {"@SOURCE", kTokenMember, kMemberSource, kKeywordAlternative},
    {"@DESCRIP", kTokenMember, kMemberDescription, kKeywordAlternative},
    {"@DESCRIPTION", kTokenMember, kMemberDescription, 0},
    {"@REMARKS", kTokenMember, kMemberRemarks, 0},
    {"@UPDATETIME", kTokenMember, kMemberUpdateTime, 0},
    {"@HASMEMBER", kTokenMember, kMemberHasMember, kKeywordAlternative},
    {"@ATTR", kTokenAttributeMember, kMemberAttribute, 0},
    {"@MEMBERS", kTokenMember, kMemberMembers, kKeywordAlternative},
    {nullptr, 0, 0, 0},
};

constexpr ViewKeyword kCommonCommands[] = {
    {"DEFAULT", kViewDefault, 0},
    {"LAST", kViewLast, kKeywordAlternative},
    {"LABEL", kCmdLabel, 0},
    {"CLEARHIST", kCmdClearHistory, 0},
    {"CLEARHISTORY", kCmdClearHistory, kKeywordAlternative},
    {"SETATTR", kCmdSetAttribute, 0},
    {"DISPLAY", kCmdDisplay, 0},
    {"COPY", kCmdCopy, 0},
    {"DISPLAYNAME", kCmdDisplayName, 0},
    {"DNAME", kCmdDisplayName, kKeywordAlternative},
    {"OLEPUSH", kCmdOlePush, 0},
    {"CLEARREMARKS", kCmdClearRemarks, 0},
    {nullptr, 0, 0},
};

constexpr int kCommonCommandCodes[] = {kCmdDisplay,     kCmdCopy,         kCmdDisplayName,  kCmdLabel,
                                       kCmdSetAttribute, kCmdOlePush,     kCmdClearHistory, kCmdClearRemarks};

constexpr int kCommonClassNumber = 810;
constexpr int kCommonClassValue = 108;

} // namespace

const MemberKeyword* CommonMemberKeywords() { return kCommonMembers; }

const ViewKeyword* CommonCommandKeywords() { return kCommonCommands; }

bool IsCommonCommand(int code)
{
    return std::find(std::begin(kCommonCommandCodes), std::end(kCommonCommandCodes), code) !=
           std::end(kCommonCommandCodes);
}

const ClassInfoRecord& CommonClassInfo()
{
    static const ClassInfoRecord record{nullptr, nullptr, kCommonClassNumber, nullptr, nullptr, kCommonClassValue, ""};
    return record;
}
