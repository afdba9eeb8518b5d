/*
 * Supplies the constructor that ties CBitDef to its dialog template.
 */
#include "status/bit_def.h"

#include "res/resource_ids.h"

CBitDef::CBitDef(CWnd* parent) : CDialog(IDD_BITDEF, parent) {}
