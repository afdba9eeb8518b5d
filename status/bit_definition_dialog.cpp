/*
 * Hands the dialog template and the optional parent to CDialog.
 */
#include "status/bit_definition_dialog.h"

#include "res/resource_ids.h"

CBitDef::CBitDef(CWnd* parent) : CDialog(IDD_BITDEF, parent) {}
