#include "status/bit_def.h"

CBitDef::CBitDef(CWnd* parent) : CDialog(IDD_BIT_DEF, parent) {}
