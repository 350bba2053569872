// Menus: shortcut names, menus read from form descriptions, the menu bar in the frame and the client
// area it takes, the faces of the bar and a drop-down, and driving menus by keyboard and mouse headless.
#include "platform/vcl/menus.h"

#include <string>

#include "platform/vcl/edit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/menu_tracking.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::EventCount;
using face_test::FaceHost;
using vcl_test::VclTest;

// Checks menus from the text of a shortcut up to whole menus driven by posted input. Most tests
// build a MenuForm, which reads one shared description and creates the window; they then post keys
// or mouse messages, pump the queue and look at the state that vcl::open_menus() reports. Open
// menus outlast a single message, so the steps within a test depend on their order, and the
// MenuForm closes what is still open before its form goes.
const std::string kGolden = "tests/platform/vcl/golden/controls/";

TEST(ShortCutText, NamesAndParsesKeysWithModifiers) {
  struct Case {
    TShortCut shortcut;
    const char16_t* text;
  };
  // The texts are the exact form ShortCutToText writes, with Shift before Ctrl. VK_F1 + 3 is F4,
  // as the function keys have consecutive codes.
  const Case cases[] = {
      {ShortCut('S', scCtrl), u"Ctrl+S"},
      {ShortCut(VK_DELETE, scShift), u"Shift+Del"},
      {ShortCut(VK_F1 + 3, scAlt), u"Alt+F4"},
      {ShortCut(VK_F10, 0), u"F10"},
      {ShortCut('N', scCtrl | scShift), u"Shift+Ctrl+N"},
      {ShortCut(VK_NEXT, scCtrl), u"Ctrl+PgDn"},
      {ShortCut(VK_RETURN, scAlt), u"Alt+Enter"},
      {ShortCut('7', 0), u"7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortcut), String(c.text));
    EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << "round trip of " << ShortCutToText(c.shortcut).size();
  }
  // The letter S is 0x53 and Ctrl adds 0x4000, which together make 0x4053. Descriptions store
  // shortcuts as this number in decimal.
  EXPECT_EQ(ShortCut('S', scCtrl), TShortCut{0x4053}) << "the platform's encoding: key in the low byte";
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+n"), ShortCut('N', scCtrl | scShift)) << "case does not matter";
  EXPECT_EQ(TextToShortCut(u"Ctrl+Shift+N"), ShortCut('N', scCtrl | scShift)) << "modifiers in any order";
  // A modifier without a key, an unknown name and two letters in a row all give 0, the value that
  // stands for no shortcut.
  for (const char16_t* bad : {u"", u"Ctrl+", u"Ctrl+Nonsense", u"Shift+", u"SS"})
    EXPECT_EQ(TextToShortCut(bad), 0) << "names no key";
  EXPECT_EQ(ShortCutToText(0), String());
}

// A single '&' marks the next character and is dropped from the text, while '&&' stands for one
// literal '&'. GetHotkey returns the letter in upper case, so "Save &as" gives 'A', and 0 when no
// character follows the mark.
TEST(ShortCutText, AcceleratorsOfCaptions) {
  EXPECT_EQ(StripHotkey(u"&File"), u"File");
  EXPECT_EQ(StripHotkey(u"Save &As..."), u"Save As...");
  EXPECT_EQ(StripHotkey(u"Fish && &Chips"), u"Fish & Chips");
  EXPECT_EQ(GetHotkey(u"Save &as"), u'A');
  EXPECT_EQ(GetHotkey(u"Fish && Chips"), 0) << "a doubled '&' is no accelerator";
  EXPECT_EQ(GetHotkey(u"Trailing&"), 0);
}

// A description as another program writes it: the form names its menu before the menu's object, items
// name handlers the form does not publish, and a panel and the form have popup menus.
constexpr std::string_view kMenuForm = R"(object MainForm: TMainForm
  Left = 10
  Top = 10
  BorderStyle = bsSingle
  Caption = 'Menus'
  ClientHeight = 120
  ClientWidth = 300
  Menu = MainMenu1
  PopupMenu = FormMenu
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 100
    Height = 50
    PopupMenu = PanelMenu
  end
  object Edit1: TEdit
    Left = 120
    Top = 8
    Width = 100
    Height = 21
  end
  object MainMenu1: TMainMenu
    Left = 200
    Top = 80
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Caption = '&New'
        ShortCut = 16462
        OnClick = New1Click
      end
      object Open1: TMenuItem
        Caption = '&Open...'
        Default = True
        ShortCut = 16463
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Recent1: TMenuItem
        Caption = '&Recent'
        object Recent11: TMenuItem
          Caption = '&1 letter.txt'
        end
        object Recent21: TMenuItem
          Caption = '&2 notes.txt'
        end
      end
      object Print1: TMenuItem
        Caption = '&Print'
        Enabled = False
        ShortCut = 16464
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        Hint = 'Leaves the program'
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Toolbar1: TMenuItem
        Caption = '&Toolbar'
        Checked = True
      end
      object Small1: TMenuItem
        Caption = '&Small'
        GroupIndex = 1
        RadioItem = True
      end
      object Large1: TMenuItem
        Caption = '&Large'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Hidden1: TMenuItem
        Caption = 'Hidden'
        Visible = False
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About...'
        ShortCut = 112
      end
    end
  end
  object PanelMenu: TPopupMenu
    object Cut1: TMenuItem
      Caption = 'Cu&t'
      ShortCut = 46
    end
    object Copy1: TMenuItem
      Caption = '&Copy'
    end
  end
  object FormMenu: TPopupMenu
    object Refresh1: TMenuItem
      Caption = '&Refresh'
    end
  end
end
)";

/// The form of kMenuForm, shown, with its parts found by name.
struct MenuForm {
  // Created without an owner, so the destructor has to delete it. The components found by name are
  // reached through the form and are not deleted separately here.
  TForm* form = New<TForm>(nullptr);
  std::vector<String> warnings;
  MenuForm() {
    TFormReadContext context;
    // With a warning handler in the context, a reference that cannot be resolved is collected
    // here; reading without one throws instead, as a later test shows.
    context.OnWarning = [this](const String& w) { warnings.push_back(w); };
    ReadFormDescription(form, kMenuForm, context);
    // The tests post messages to window handles and measure the real window, so it must exist
    // before the constructor returns.
    form->HandleNeeded();
  }
  ~MenuForm() {
    // Several tests end with a drop-down still open. Menus are closed first so that none is left
    // showing items of a form being deleted.
    vcl::close_menus();
    delete form;
  }
  // A copy would hold the same form pointer and delete it a second time.
  MenuForm(const MenuForm&) = delete;
  MenuForm& operator=(const MenuForm&) = delete;
  template <typename T = TMenuItem>
  T* find(const char16_t* name) const {
    // Gives null both when no component has the name and when it is of another class, so asking
    // for the wrong type looks the same as a wrong name.
    return dynamic_cast<T*>(form->FindComponent(name));
  }
  TEdit* edit() const { return find<TEdit>(u"Edit1"); }
  /// The screen point in the middle of bar item `index`.
  POINT bar_point(int index) const {
    const RECT r = vcl::menu_bar_item_rect(form, index);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// Non-client mouse messages carry screen coordinates, x in the low word and y in the high word.
// The casts keep the low 16 bits, so a negative coordinate still packs without spilling into the
// other half.
LPARAM screen_param(POINT p) { return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

void post_key(HWND hwnd, UINT vk, bool down = true) {
  // The key-up value sets the two top bits, for a key that was down and is now released, and keeps
  // a repeat count of 1.
  PostMessageW(hwnd, down ? WM_KEYDOWN : WM_KEYUP, vk, down ? 1 : static_cast<LPARAM>(0xC0000001u));
}

/// A key pressed with modifiers held: each modifier down, the key down and up, the modifiers up.
void chord(HWND hwnd, std::initializer_list<UINT> modifiers, UINT vk) {
  // Everything is queued first and pumped once at the end, so the key is handled while its
  // modifiers count as held. The modifiers are released after the key, and a menu the key opened
  // has to survive that release.
  for (UINT m : modifiers) post_key(hwnd, m);
  post_key(hwnd, vk);
  post_key(hwnd, vk, false);
  for (UINT m : modifiers) post_key(hwnd, m, false);
  face_test::pump();
}

// Also serves for a modifier pressed alone: press(h, VK_MENU) is Alt down and up with no other key
// between.
void press(HWND hwnd, UINT vk) { chord(hwnd, {}, vk); }

TEST_F(VclTest, MenusLoadFromADescriptionWithTheirNestingAndProperties) {
  MenuForm f;
  auto* menu = f.find<TMainMenu>(u"MainMenu1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(f.form->Menu(), menu) << "named before the menu's object and set once it was read";
  EXPECT_EQ(f.form->PopupMenu(), f.find<TPopupMenu>(u"FormMenu"));
  EXPECT_EQ(f.find<TPanel>(u"Panel1")->PopupMenu(), f.find<TPopupMenu>(u"PanelMenu"));

  const TMenuItem* items = menu->Items();
  ASSERT_EQ(items->Count(), 3);
  const TMenuItem* file = items->Items(0);
  EXPECT_EQ(file, f.find(u"File1"));
  // The separator and the disabled item count too: New1, Open1, N1, Recent1, Print1 and Exit1 make
  // six, which puts Recent1 at index 3.
  ASSERT_EQ(file->Count(), 6);
  EXPECT_EQ(file->Items(3)->Count(), 2) << "a submenu nests its items";
  EXPECT_EQ(file->Items(3)->Items(1)->Parent(), file->Items(3));
  // The item sits two levels below the menu, so the search for its menu has to climb through
  // Recent1 and File1.
  EXPECT_EQ(file->Items(3)->Items(1)->GetParentMenu(), menu);
  EXPECT_TRUE(file->Items(2)->IsLine());
  // The description stores 16462, which is 0x404E: 0x4000 for Ctrl plus 0x4E for the letter N.
  EXPECT_EQ(f.find(u"New1")->ShortCut(), ShortCut('N', scCtrl));
  EXPECT_TRUE(f.find(u"Open1")->Default());
  EXPECT_FALSE(f.find(u"Print1")->Enabled());
  EXPECT_EQ(f.find(u"Exit1")->Hint(), u"Leaves the program");
  EXPECT_TRUE(f.find(u"Large1")->Checked());
  EXPECT_EQ(f.find(u"Large1")->GroupIndex(), 1);
  EXPECT_FALSE(f.find(u"Hidden1")->Visible());
  EXPECT_EQ(f.find<TPopupMenu>(u"PanelMenu")->Items()->Count(), 2);
  // Other warnings are let through here; only one that mentions OnClick fails the test. New1 names
  // a handler, so the loop covers that case.
  for (const String& w : f.warnings)
    EXPECT_EQ(w.find(u"OnClick"), String::npos) << "a handler the form lacks is skipped silently";

  EXPECT_EQ(f.form->ClientHeight(), 120) << "the client size written before the menu is kept";
  RECT client{};
  // Asks the window itself as well as the property, so the two cannot drift apart unnoticed.
  GetClientRect(f.form->Handle(), &client);
  EXPECT_EQ(client.bottom, 120);
  EXPECT_EQ(GetMenu(f.form->Handle()), menu->Handle());
}

TEST_F(VclTest, RadioItemsOfAGroupCheckOneAtATime) {
  MenuForm f;
  // Small1 and Large1 are radio items with GroupIndex 1, and Large1 starts out checked. Toolbar1
  // is checked too, but it is no radio item and has no such group index.
  f.find(u"Small1")->SetChecked(true);
  EXPECT_FALSE(f.find(u"Large1")->Checked());
  EXPECT_TRUE(f.find(u"Toolbar1")->Checked()) << "an item outside the radio group keeps its check";
}

TEST_F(VclTest, AReferenceToAMissingComponentIsReportedOrRefused) {
  constexpr std::string_view text = "object F: TForm\n  Menu = NoSuchMenu\nend\n";
  // The same text is read twice: with a warning handler the form keeps a null menu and reading
  // goes on, without one the reader throws.
  TForm lenient(nullptr);
  std::vector<String> warnings;
  TFormReadContext context;
  context.OnWarning = [&](const String& w) { warnings.push_back(w); };
  ReadFormDescription(&lenient, text, context);
  EXPECT_EQ(lenient.Menu(), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  // The unresolved name stands on the second line of the text, and the warning must say so.
  EXPECT_NE(warnings[0].find(u"line 2"), String::npos);

  TForm strict(nullptr);
  EXPECT_THROW(ReadFormDescription(&strict, text), EReadError);
  TForm wrong_class(nullptr);
  // Here the name does resolve, but to a TPopupMenu, which the Menu property cannot hold.
  EXPECT_THROW(
      ReadFormDescription(&wrong_class, "object F: TForm\n  Menu = P\n  object P: TPopupMenu\n  end\nend\n"),
      EReadError)
      << "a popup menu is no main menu";
}

TEST_F(VclTest, TheMenuBarTakesItsHeightFromTheClientAreaAtRunTime) {
  FaceHost host(200, 100);
  TForm* form = host.form();
  // Taken before the menu is set. At run time the outer height stays and the client area shrinks,
  // whereas a form read from a description keeps its client height.
  const int height = form->Height();
  auto* menu = New<TMainMenu>(form);
  auto* item = New<TMenuItem>(form);
  item->SetCaption(u"&File");
  menu->Items()->Add(item);

  form->SetMenu(menu);
  EXPECT_EQ(form->Height(), height) << "the window keeps its size";
  EXPECT_EQ(form->ClientHeight(), 100 - GetSystemMetrics(SM_CYMENU));
  RECT client{};
  GetClientRect(form->Handle(), &client);
  // With a bar 19 pixels high, a client area of 100 is left with 81.
  EXPECT_EQ(client.bottom, 100 - 19);
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  RECT window{};
  GetWindowRect(form->Handle(), &window);
  // The distance from the window's top to the client origin covers all of the frame above the
  // client area, the bar included. The form's own idea of its origin must agree with the window's.
  EXPECT_EQ(origin.y - window.top, form->ClientOrigin().Y - window.top);
  const RECT bar = vcl::menu_bar_rect(form);
  // The bar rectangle is measured from the window's top left corner and not from the screen, hence
  // the subtraction.
  EXPECT_EQ(bar.bottom, origin.y - window.top) << "the bar lies right above the client area";
  EXPECT_EQ(bar.bottom - bar.top, 19);

  menu->Free();  // the form forgets a menu that goes
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(GetMenu(form->Handle()), nullptr);
  // Once the menu is gone the bar's 19 pixels return to the client area.
  EXPECT_EQ(form->ClientHeight(), 100);
}

// The bar in the frame: its face in the normal, hot (keyboard) and open states.
TEST_F(VclTest, MenuBarFaces) {
  MenuForm f;
  const RECT bar = vcl::menu_bar_rect(f.form);
  // Prints the non-client part of the whole window and then cuts out the bar. The bitmap needs the
  // full window size because the bar's rectangle is in window coordinates.
  auto bar_face = [&] {
    face_test::Bitmap24 bitmap(f.form->Width(), f.form->Height(), face_test::kUnpainted);
    SendMessageW(f.form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(bitmap.dc()), PRF_NONCLIENT);
    return bitmap.image().crop(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
  };
  EXPECT_TRUE(face_test::matches_golden(bar_face(), kGolden + "menu_bar.png"));
  press(f.form->Handle(), VK_F10);
  EXPECT_TRUE(face_test::matches_golden(bar_face(), kGolden + "menu_bar_hot.png"));
  // F10 left the first bar item hot. Right moves on to the second and Down opens it, so the last
  // image shows View open.
  press(f.form->Handle(), VK_RIGHT);
  press(f.form->Handle(), VK_DOWN);
  EXPECT_TRUE(face_test::matches_golden(bar_face(), kGolden + "menu_bar_open.png"));
}

// A drop-down with a default item, a shortcut, a separator, a submenu, a disabled item and a hint; and
// one with a check mark, radio items and a hidden item, its second item selected.
TEST_F(VclTest, DropDownFaces) {
  MenuForm f;
  // Paints the last window in the list, which is the innermost open drop-down. At least one menu
  // must be open, or back() would be called on an empty list; the callers assert this by opening
  // one first.
  auto drop_face = [] {
    const vcl::OpenMenus open = vcl::open_menus();
    HWND w = open.windows.back();
    RECT r{};
    GetWindowRect(w, &r);
    face_test::Bitmap24 bitmap(r.right - r.left, r.bottom - r.top, face_test::kUnpainted);
    // A drop-down draws its items in its client area, so this asks for the client part and the
    // background, where the bar needed the non-client part.
    SendMessageW(w, WM_PRINT, reinterpret_cast<WPARAM>(bitmap.dc()), PRF_CLIENT | PRF_ERASEBKGND);
    return bitmap.image();
  };
  ASSERT_TRUE(vcl::open_menu_bar_item(f.form, 0));
  EXPECT_TRUE(face_test::matches_golden(drop_face(), kGolden + "menu_drop_down.png"));
  ASSERT_TRUE(vcl::open_menu_bar_item(f.form, 1));
  // The first Down selects Toolbar1 and the second Small1. The keys go to the form's window, not
  // to the drop-down's.
  press(f.form->Handle(), VK_DOWN);
  press(f.form->Handle(), VK_DOWN);
  EXPECT_TRUE(face_test::matches_golden(drop_face(), kGolden + "menu_drop_down_checks.png"));
}

TEST_F(VclTest, TheKeyboardDrivesTheMenuBar) {
  MenuForm f;
  EventCount recent;
  f.find(u"Recent21")->SetOnClick(recent.event());
  // The keys are posted to the edit so that the test can also show that an active menu takes them
  // first; its text must still be empty after an item is chosen.
  HWND h = f.edit()->Handle();

  press(h, VK_F10);
  // The result describes one moment, so it is fetched again after each step that changes the
  // menus.
  vcl::OpenMenus open = vcl::open_menus();
  EXPECT_EQ(open.bar_form, f.form);
  EXPECT_EQ(open.bar_selected, 0);
  EXPECT_TRUE(open.drop_downs.empty()) << "F10 selects the first bar item without opening it";

  press(h, VK_DOWN);
  open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 1u);
  EXPECT_EQ(open.selected[0], f.find(u"New1"));
  press(h, VK_UP);
  EXPECT_EQ(vcl::open_menus().selected[0], f.find(u"Exit1")) << "up from the first item wraps to the last";
  // From Exit1 the two presses go to Print1 and then to Recent1, so a disabled item still takes
  // the selection.
  press(h, VK_UP);
  press(h, VK_UP);
  EXPECT_EQ(vcl::open_menus().selected[0], f.find(u"Recent1")) << "the separator is passed over";
  // On an item with a submenu, Right opens it and selects its first item. The entry at index 1 of
  // the lists then belongs to the submenu and index 0 stays with File1.
  press(h, VK_RIGHT);
  open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 2u);
  EXPECT_EQ(open.selected[1], f.find(u"Recent11"));
  press(h, VK_ESCAPE);
  EXPECT_EQ(vcl::open_menus().drop_downs.size(), 1u) << "Esc closes the submenu only";
  // Esc left Recent1 selected in the outer drop-down, so Right opens the submenu once more; Down
  // then moves from Recent11 to Recent21.
  press(h, VK_RIGHT);
  press(h, VK_DOWN);
  press(h, VK_RETURN);
  EXPECT_EQ(recent.count, 1);
  EXPECT_EQ(recent.last_sender, f.find(u"Recent21"));
  open = vcl::open_menus();
  EXPECT_EQ(open.bar_form, nullptr) << "choosing an item closes every menu";
  EXPECT_TRUE(open.windows.empty());
  EXPECT_EQ(f.edit()->Text(), String()) << "keys of the menu never reached the edit";

  // Left and right move along the bar, keeping the drop-down open; Esc twice leaves it.
  press(h, VK_F10);
  press(h, VK_DOWN);
  press(h, VK_LEFT);
  open = vcl::open_menus();
  EXPECT_EQ(open.bar_selected, 2) << "left from the first item wraps to the last";
  ASSERT_EQ(open.drop_downs.size(), 1u);
  EXPECT_EQ(open.drop_downs[0], f.find(u"Help1"));
  press(h, VK_ESCAPE);
  EXPECT_EQ(vcl::open_menus().bar_form, f.form);
  press(h, VK_ESCAPE);
  EXPECT_EQ(vcl::open_menus().bar_form, nullptr);
}

TEST_F(VclTest, AltWithAnAcceleratorOpensABarItemAndLettersChooseItems) {
  MenuForm f;
  EventCount exit;
  f.find(u"Exit1")->SetOnClick(exit.event());
  HWND h = f.edit()->Handle();
  // Alt is released after the F, and that release must not close the drop-down. Only Alt with no
  // other key in between switches the bar on or off.
  chord(h, {VK_MENU}, 'F');
  vcl::OpenMenus open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 1u);
  EXPECT_EQ(open.drop_downs[0], f.find(u"File1"));
  press(h, 'X');
  EXPECT_EQ(exit.count, 1) << "a letter chooses the item it is the accelerator of";
  EXPECT_TRUE(vcl::open_menus().windows.empty());

  // Alt pressed and released alone activates the bar; Alt again leaves it.
  press(h, VK_MENU);
  EXPECT_EQ(vcl::open_menus().bar_form, f.form);
  press(h, VK_MENU);
  EXPECT_EQ(vcl::open_menus().bar_form, nullptr);
  EXPECT_EQ(f.edit()->Text(), String());
}

TEST_F(VclTest, TheMouseDrivesTheMenuBarAndItsDropDowns) {
  MenuForm f;
  EventCount toolbar;
  f.find(u"Toolbar1")->SetOnClick(toolbar.event());
  HWND form = f.form->Handle();

  // A press on the bar is a non-client message with the hit code HTMENU and a screen position.
  // Messages to a drop-down further down use positions within its own window.
  PostMessageW(form, WM_NCLBUTTONDOWN, HTMENU, screen_param(f.bar_point(1)));
  face_test::pump();
  vcl::OpenMenus open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 1u);
  EXPECT_EQ(open.drop_downs[0], f.find(u"View1"));
  EXPECT_EQ(open.selected[0], nullptr) << "a click opens the drop-down without selecting an item";

  // Over the bar's next item the open drop-down follows; over an item the item is selected.
  PostMessageW(form, WM_NCMOUSEMOVE, HTMENU, screen_param(f.bar_point(0)));
  face_test::pump();
  open = vcl::open_menus();
  EXPECT_EQ(open.drop_downs[0], f.find(u"File1"));
  RECT drop{};
  GetWindowRect(open.windows[0], &drop);
  // Adds the top edge of 3, two items of 17 and the separator of 9, then 8 more to land inside
  // Recent1: 54 below the top of the drop-down. A changed row height or an item added above it
  // moves this point.
  const POINT recent{drop.left + 20, drop.top + 3 + 2 * 17 + 9 + 8};
  PostMessageW(open.windows[0], WM_MOUSEMOVE, 0, MAKELONG(20, recent.y - drop.top));
  face_test::pump();
  open = vcl::open_menus();
  EXPECT_EQ(open.selected[0], f.find(u"Recent1"));
  EXPECT_EQ(open.drop_downs.size(), 2u) << "resting on a submenu's item opens it";

  // Moving to the next bar item closes both File1's drop-down and the Recent1 submenu, which
  // leaves just the one for View1.
  PostMessageW(form, WM_NCMOUSEMOVE, HTMENU, screen_param(f.bar_point(1)));
  face_test::pump();
  open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 1u);
  // y = 11 is 8 pixels into the first row, Toolbar1. The press and the release are at the same
  // point.
  PostMessageW(open.windows[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(20, 3 + 8));
  PostMessageW(open.windows[0], WM_LBUTTONUP, 0, MAKELONG(20, 3 + 8));
  face_test::pump();
  EXPECT_EQ(toolbar.count, 1);
  EXPECT_TRUE(vcl::open_menus().windows.empty());

  // A click outside every menu closes it and does not reach the window under the mouse.
  EventCount panel_clicks;
  f.find<TPanel>(u"Panel1")->SetOnClick(panel_clicks.event());
  ASSERT_TRUE(vcl::open_menu_bar_item(f.form, 0));
  // The first click outside is used up by closing the menu, so the panel's own handler must stay
  // at 0.
  face_test::click(f.find<TPanel>(u"Panel1"), 10, 10);
  EXPECT_TRUE(vcl::open_menus().windows.empty());
  EXPECT_EQ(vcl::open_menus().bar_form, nullptr);
  EXPECT_EQ(panel_clicks.count, 0);
}

TEST_F(VclTest, ShortcutsRunTheirItemsBeforeTheControlHearsTheKey) {
  MenuForm f;
  EventCount news;
  EventCount prints;
  EventCount cuts;
  EventCount about;
  f.find(u"New1")->SetOnClick(news.event());
  f.find(u"Print1")->SetOnClick(prints.event());
  f.find(u"Cut1")->SetOnClick(cuts.event());
  f.find(u"About1")->SetOnClick(about.event());
  TEdit* edit = f.edit();
  edit->SetText(u"abc");
  edit->SetFocus();
  // With the caret at the start, a Del that reaches the edit removes the a and leaves bc, which
  // shows whether the control got the key.
  edit->SetSelStart(0);
  HWND h = edit->Handle();

  chord(h, {VK_CONTROL}, 'N');
  EXPECT_EQ(news.count, 1);
  // About1 stores 112, the key code of F1 with no modifier bits.
  press(h, VK_F1);
  EXPECT_EQ(about.count, 1) << "a shortcut of a nested item, without modifiers";
  chord(h, {VK_CONTROL}, 'P');
  EXPECT_EQ(prints.count, 0) << "a disabled item's shortcut does nothing";
  chord(h, {VK_SHIFT}, 'N');
  EXPECT_EQ(news.count, 1) << "the modifiers must match";

  // Del is the panel's popup menu's shortcut: it works only where the panel's menu belongs.
  press(h, VK_DELETE);
  EXPECT_EQ(cuts.count, 0);
  EXPECT_EQ(edit->Text(), u"bc") << "a key no item answers reaches the control";
  // Cut1's shortcut is 46, the code of Del. Once the edit has the panel's menu as its own, the
  // same key runs Cut1 and the text stays as it was.
  edit->SetPopupMenu(f.find<TPopupMenu>(u"PanelMenu"));
  press(h, VK_DELETE);
  EXPECT_EQ(cuts.count, 1);
  EXPECT_EQ(edit->Text(), u"bc") << "the item took the key before the edit";
}

TEST_F(VclTest, PopupMenusOpenOnRightClickAndFromTheKeyboard) {
  MenuForm f;
  auto* panel = f.find<TPanel>(u"Panel1");
  auto* panel_menu = f.find<TPopupMenu>(u"PanelMenu");
  EventCount popups;
  panel_menu->SetOnPopup(popups.event());

  PostMessageW(panel->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(30, 20));
  PostMessageW(panel->Handle(), WM_RBUTTONUP, 0, MAKELONG(30, 20));
  face_test::pump();
  vcl::OpenMenus open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 1u);
  EXPECT_EQ(open.drop_downs[0], panel_menu->Items());
  EXPECT_EQ(popups.count, 1);
  EXPECT_EQ(panel_menu->PopupComponent(), panel);
  RECT r{};
  GetWindowRect(open.windows[0], &r);
  // The messages carry a position within the panel, while the menu's window is placed on the
  // screen, so the point is converted before comparing.
  const TPoint at = panel->ClientToScreen(TPoint(30, 20));
  EXPECT_EQ(r.left, at.X);
  EXPECT_EQ(r.top, at.Y) << "the menu opens at the mouse";

  EventCount copies;
  f.find(u"Copy1")->SetOnClick(copies.event());
  // The menu opens with nothing selected, so the first Down selects Cut1 and the second Copy1.
  press(panel->Handle(), VK_DOWN);
  press(panel->Handle(), VK_DOWN);
  press(panel->Handle(), VK_RETURN);
  EXPECT_EQ(copies.count, 1);
  EXPECT_TRUE(vcl::open_menus().windows.empty());

  // Shift+F10 and the context-menu key on the edit, which has no menu: the form's, by the edit.
  TEdit* edit = f.edit();
  // The edit has no popup menu, so the request passes to the form. Opened by key there is no mouse
  // position, and the edit's top left corner is used. Without Shift, F10 would select the menu
  // bar.
  chord(edit->Handle(), {VK_SHIFT}, VK_F10);
  open = vcl::open_menus();
  ASSERT_EQ(open.drop_downs.size(), 1u);
  EXPECT_EQ(open.drop_downs[0], f.find<TPopupMenu>(u"FormMenu")->Items());
  GetWindowRect(open.windows[0], &r);
  const TPoint corner = edit->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(r.left, corner.X);
  EXPECT_EQ(r.top, corner.Y);
  press(edit->Handle(), VK_ESCAPE);
  EXPECT_TRUE(vcl::open_menus().windows.empty());
  press(edit->Handle(), VK_APPS);
  EXPECT_EQ(vcl::open_menus().windows.size(), 1u);
  press(edit->Handle(), VK_ESCAPE);

  // Popup from code, and no menu at all for AutoPopup off.
  panel_menu->Popup(50, 60);
  GetWindowRect(vcl::open_menus().windows[0], &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  vcl::close_menus();
  // The form's menu is cleared as well; otherwise a right click on the panel could still bring
  // that one up and the check would not be about AutoPopup alone.
  panel_menu->SetAutoPopup(false);
  f.form->SetPopupMenu(nullptr);
  PostMessageW(panel->Handle(), WM_RBUTTONUP, 0, MAKELONG(30, 20));
  face_test::pump();
  EXPECT_TRUE(vcl::open_menus().windows.empty());
}

TEST_F(VclTest, FreeingAnOpenMenuClosesIt) {
  MenuForm f;
  ASSERT_TRUE(vcl::open_menu_bar_item(f.form, 0));
  // Only File1's drop-down is open, so Recent21 is on no screen and its window stays. Recent1
  // drops from two items to one.
  f.find(u"Recent21")->Free();
  EXPECT_EQ(vcl::open_menus().windows.size(), 1u) << "an item of a closed submenu goes unseen";
  EXPECT_EQ(f.find(u"Recent1")->Count(), 1);
  // Exit1 is a row of the open drop-down, so freeing it has to close the window.
  f.find(u"Exit1")->Free();
  EXPECT_TRUE(vcl::open_menus().windows.empty()) << "a drop-down never shows a freed item";
  f.find<TPopupMenu>(u"PanelMenu")->Free();
  EXPECT_EQ(f.find<TPanel>(u"Panel1")->PopupMenu(), nullptr) << "the panel forgets a menu that goes";
}

}  // namespace
