// Form descriptions: the declarative text that lists a form's components and their properties.
#pragma once

#include <string_view>

#include "platform/vcl/classes.h"

/// Reads a form description into Root. The text nests objects as the form nests its controls:
///
///   object AbortDialog: TAbortDialog
///     Caption = 'Printing'
///     Font.Height = -11
///     BorderIcons = [biMaximize]
///     object btnCancel: TButton
///       Left = 48
///       OnClick = btnCancelClick
///     end
///   end
///
/// Values are integers, 'quoted strings' (a doubled quote stands for one; #nn adds a character),
/// identifiers (enumeration values, True/False, colour names, event handlers published by Root) and
/// [sets]. The outer object is Root itself (its class must be the named class or derive from it); every
/// inner object is created owned by Root, parented by the object around it, stored in Root's published
/// field of the same name and then given its properties. Raises EReadError naming the line for text that
/// does not parse, an unknown class, property or handler, or a value that does not fit.
void ReadFormDescription(TComponent* Root, std::string_view Text);
