// Resource ids of the module: dialog templates, their controls, icons and the bitmap.
//
// The numbers are those of the module's resources and never change; pages and dialogs name their
// controls by these constants. IDOK, IDCANCEL and IDC_STATIC come from the framework.
#pragma once

// Dialog templates.
inline constexpr int IDD_SELMODEM = 104;  // modem selection
inline constexpr int IDD_ABOUT = 106;     // "About" page
inline constexpr int IDD_SWITYPE = 107;   // "Switch Type and Numbers" page
inline constexpr int IDD_DATETIME = 111;  // "Date and Time" page
inline constexpr int IDD_DIAGNOST = 112;  // "Diagnostics" page
inline constexpr int IDD_DBGINFO = 128;   // "Debug Information"
inline constexpr int IDD_BITDEF = 131;    // "Bit Definition"
inline constexpr int IDD_MONPORT = 132;   // "Port Monitor" page

// Icons.
inline constexpr int IDI_MODEM = 105;
inline constexpr int IDI_CLOCK = 115;
inline constexpr int IDI_CALENDAR = 116;
inline constexpr int IDI_TELEPHONE = 117;
inline constexpr int IDI_SWITCH = 119;
inline constexpr int IDI_DEBUG = 130;
inline constexpr int IDI_GREEN_BALL = 142;
inline constexpr int IDI_RED_BALL = 143;

// Bitmaps.
inline constexpr int IDB_DEVICE = 148;

// Modem selection (IDD_SELMODEM).
inline constexpr int IDC_MODEM_LIST = 1004;

// Switch Type and Numbers (IDD_SWITYPE).
inline constexpr int IDC_SWITCH_TYPE = 1005;
inline constexpr int IDC_NUMBER1 = 1007;
inline constexpr int IDC_NUMBER2 = 1008;
inline constexpr int IDC_SPID1 = 1009;
inline constexpr int IDC_SPID2 = 1010;
inline constexpr int IDC_SPID1_LABEL = 1011;
inline constexpr int IDC_SPID2_LABEL = 1012;
inline constexpr int IDC_SPID1_BLANK = 1014;    // greyed placeholder over IDC_SPID1
inline constexpr int IDC_SPID2_BLANK = 1015;    // greyed placeholder over IDC_SPID2
inline constexpr int IDC_NUMBER2_BLANK = 1016;  // greyed placeholder over IDC_NUMBER2
inline constexpr int IDC_POINT_TO_POINT = 1038;

// Date and Time (IDD_DATETIME).
inline constexpr int IDC_DAY = 1019;
inline constexpr int IDC_TIME = 1022;
inline constexpr int IDC_MONTH = 1024;
inline constexpr int IDC_DATETIME_PROPERTIES = 1026;

// Diagnostics (IDD_DIAGNOST).
inline constexpr int IDC_RUN = 1031;
inline constexpr int IDC_PROGRESS = 1032;
inline constexpr int IDC_LINK_DIAGNOSTICS = 1033;
inline constexpr int IDC_DUMP = 1034;
inline constexpr int IDC_TEST_STATUS = 1035;
inline constexpr int IDC_POTS_NUMBER = 1036;
inline constexpr int IDC_ADVANCED = 1037;
inline constexpr int IDC_TEST_GROUP = 1070;
inline constexpr int IDC_TEST_INSTRUCTIONS = 1071;

// Debug Information (IDD_DBGINFO).
inline constexpr int IDC_LINE1_LIST = 1044;
inline constexpr int IDC_LINE2_LIST = 1045;
inline constexpr int IDC_FLAGS_LIST = 1046;

// Port Monitor (IDD_MONPORT): for each row a red light, a green light at the same spot, and the
// text.
inline constexpr int IDC_LAYER1_RED = 1051;
inline constexpr int IDC_LAYER1_GREEN = 1052;
inline constexpr int IDC_LAYER1_STATE = 1053;
inline constexpr int IDC_LINE1_LAYER2_RED = 1054;
inline constexpr int IDC_LINE1_LAYER2_GREEN = 1055;
inline constexpr int IDC_LINE1_LAYER2_STATE = 1056;
inline constexpr int IDC_LINE1_LAYER3_RED = 1057;
inline constexpr int IDC_LINE1_LAYER3_GREEN = 1058;
inline constexpr int IDC_LINE1_LAYER3_STATE = 1059;
inline constexpr int IDC_LINE2_LAYER2_RED = 1060;
inline constexpr int IDC_LINE2_LAYER2_GREEN = 1061;
inline constexpr int IDC_LINE2_LAYER2_STATE = 1062;
inline constexpr int IDC_LINE2_LAYER3_RED = 1063;
inline constexpr int IDC_LINE2_LAYER3_GREEN = 1064;
inline constexpr int IDC_LINE2_LAYER3_STATE = 1065;
