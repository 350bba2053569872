// Form descriptions: the declarative text that lists a form's components and their properties.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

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
/// Values are integers (decimal or $hex), 'quoted strings' (a doubled quote stands for one; #nn adds a
/// character; '+' joins pieces), identifiers (enumeration values, True/False, colour names, event
/// handlers published by Root) and [sets]; the reader also understands what it cannot assign to any
/// property of the library, so that it can skip it: numbers with a fraction, {binary data}, (lists of
/// values) such as string lists, and <collections> of `item ... end`. A string given to a picture
/// property names a BMP file; a description the program carries itself (this overload) leaves it unread,
/// as such a program loads its pictures in code from where it runs. The outer object is Root itself (its
/// class must be the named class or derive from it); every inner object is created owned by Root, parented by
/// the object around it, stored in Root's published field of the same name and then given its properties.
/// Positions and sizes must lie within the 16-bit coordinates (sizes not negative). Raises EReadError naming
/// the line for text that does not parse, an unknown class, property or handler, or a value that does not
/// fit. A relative name given to a property that names a file (a database's) is taken from the
/// program's folder. A dataset whose database file cannot be opened once the form is read (missing,
/// say) stays closed while the rest loads, and the failure goes to Application->HandleException.
void ReadFormDescription(TComponent* Root, std::string_view Text);

/// How a description written elsewhere (by another program, read from a file) is read.
struct TFormReadContext {
  /// Pictures, and the other files the description names (a database), are read from paths relative
  /// to this folder.
  std::filesystem::path BaseDir;
  /// Descriptions that `inherited` and `inline` objects build on: an `inherited` outer object builds on
  /// the first of them (which may itself be inherited and build on the next); an `inline` object on the
  /// one whose outer object has the class it names.
  std::vector<std::string_view> Ancestors;
  /// Told, with "line N: " in front, of every property or handler that was skipped.
  std::function<void(const String&)> OnWarning;
};

/// Reads a description written elsewhere into Root, a plain form: the outer object's class may have any
/// name; properties the library does not know are skipped with a warning, handlers Root does not
/// publish silently; a class the library does not know, a picture that cannot be read, and an `inherited` or
/// `inline` object whose ancestor is not given (or builds on itself) raise EReadError naming the line;
/// a dataset whose database file cannot be opened stays closed and is told to OnWarning. Otherwise as
/// ReadFormDescription.
void ReadFormDescription(TComponent* Root, std::string_view Text, const TFormReadContext& Context);

/// Makes the tree and list views, tab and page controls, the tabbed notebook, tool and cool bars
/// and the animation known to form descriptions; both readers call it. Defined beside those controls.
void RegisterViewClasses();
