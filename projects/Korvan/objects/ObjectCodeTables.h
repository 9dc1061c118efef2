#pragma once

// The tables every named object shares for reaching it by code: the common
// data members ("@NAME", "@TYPE", ...), the common commands that every
// object runs besides its own views and procedures, and the class
// information record of a class (its view and procedure table, its default
// button bar and the numbers the windows read).

#include "KeywordTables.h"

class ButtonBar;

// Codes of the common data members.
enum CommonMemberCode : int {
    kMemberName = 1343,
    kMemberDisplayName = 1344,
    kMemberType = 1346,
    kMemberDetailedType = 1347,
    kMemberUnits = 1348,
    kMemberSource = 1349,
    kMemberDescription = 1350,
    kMemberRemarks = 1351,
    kMemberUpdateTime = 1352,
    kMemberAttribute = 1353,
    // Whether the object has the member its argument names.
    kMemberHasMember = 1370,
    kMemberMembers = 1371,
};

// Tokens the expression reader gives a member: an attribute member takes
// its argument in another way than the others.
constexpr int kTokenMember = 264;
constexpr int kTokenAttributeMember = 258;

// The data members every named object answers.
const MemberKeyword* CommonMemberKeywords();

// Codes of the common commands (and of the two view names every object
// knows).
enum CommonCommandCode : int {
    kViewLast = -2,
    kViewDefault = 0,
    kCmdDisplay = 198,
    kViewLabel = 199,
    kCmdCopy = 281,
    kCmdDisplayName = 282,
    kCmdLabel = 1000,
    kCmdSetAttribute = 1001,
    kCmdOlePush = 1002,
    kCmdClearHistory = 5200,
    kCmdClearRemarks = 5201,
};

// The common command table: "DEFAULT", "LAST", "LABEL", "SETATTR", ... .
const ViewKeyword* CommonCommandKeywords();
// True for the codes of the common commands proper (not the view names).
bool IsCommonCommand(int code);

// What a class tells the windows and the command reader about itself.
struct ClassInfoRecord {
    // The class's views and procedures; null when it has none.
    const ViewKeyword* views = nullptr;
    // The template bar its views copy; null when none.
    ButtonBar* defaultBar = nullptr;
    int number = 0;
    const void* first = nullptr;
    const void* second = nullptr;
    // The class value (ClassInfoValue).
    int value = 0;
    const char* text = "";
};

// The record of classes that give none of their own: no views, no bar,
// number 810, class value 108.
const ClassInfoRecord& CommonClassInfo();
