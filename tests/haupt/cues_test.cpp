/*
 * Compares the sounds that the main window's handlers play with a table of expected cue names.
 * cueCases supplies the rows, the fixture collects in cues what reaches the audio boundary, and
 * the main test goes through all rows with sounds on and then off. Rows with a control are run
 * twice, by direct call and through the menu item or button. The sound switch has a test of its
 * own, since running it would change the state the table relies on.
 */
#include "form1_fixture.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

struct CueCase
{
    const char* handler;
    // Gets the form only when called, so a row is not tied to the window of one test.
    std::function<void(TForm1&)> run;
    QStringList cues;
    const char* control = nullptr;  // the menu item or button that runs the handler
};

// None is expected from silent handlers and, with sounds off, from every row.
const QStringList W3{"Wave_3"}, W5{"Wave_5"}, W8{"Wave_8"}, None{};

// The order and number of cues count: SpeedButton2Click must give Wave_3 and then Wave_5 twice.
std::vector<CueCase> cueCases()
{
    return {
        {"dirClick", [](TForm1& f) { f.dirClick(); }, W3},
        {"FileListBox1Click", [](TForm1& f) { f.FileListBox1Click(); }, W8},
        {"Image1DragDrop", [](TForm1& f) { f.Image1DragDrop(); }, W5},
        {"Image2DragDrop", [](TForm1& f) { f.Image2DragDrop(); }, W5},
        {"SpeedButton7Click", [](TForm1& f) { f.SpeedButton7Click(); }, {"Wave_3", "Wave_5"}, "SpeedButton7"},
        {"AuswahlClick", [](TForm1& f) { f.AuswahlClick(); }, W5, "Auswahl"},
        {"Dateifilterein1Click", [](TForm1& f) { f.Dateifilterein1Click(); }, W5, "Dateifilterein1"},
        {"SpeedButton2Click", [](TForm1& f) { f.SpeedButton2Click(); }, {"Wave_3", "Wave_5", "Wave_5"}, "SpeedButton2"},
        {"SpeedButton1Click", [](TForm1& f) { f.SpeedButton1Click(); }, W3, "SpeedButton1"},
        {"Verzeichnisneueinlesen1Click", [](TForm1& f) { f.Verzeichnisneueinlesen1Click(); }, W5, "Verzeichnisneueinlesen1"},
        {"SpeedButton3Click", [](TForm1& f) { f.SpeedButton3Click(); }, W3, "SpeedButton3"},
        {"Beenden1Click", [](TForm1& f) { f.Beenden1Click(); }, W5, "Beenden1"},
        {"SpeedButton6Click", [](TForm1& f) { f.SpeedButton6Click(); }, W5, "SpeedButton6"},
        {"Hilfeaufrufen1Click", [](TForm1& f) { f.Hilfeaufrufen1Click(); }, W8, "Hilfeaufrufen1"},
        {"SpeedButton4Click", [](TForm1& f) { f.SpeedButton4Click(); }, {"Wave_8", "Wave_8"}, "SpeedButton4"},
        {"Info1Click", [](TForm1& f) { f.Info1Click(); }, W8, "Info1"},
        {"SpeedButton5Click", [](TForm1& f) { f.SpeedButton5Click(); }, W8, "SpeedButton5"},
        {"SpeedButton8Click", [](TForm1& f) { f.SpeedButton8Click(); }, None, "SpeedButton8"},
        {"RxSlider1Change", [](TForm1& f) { f.RxSlider1Change(); }, None},
        {"FilterComboBox1Change", [](TForm1& f) { f.FilterComboBox1Change(); }, None},
        {"number change", [](TForm1& f) { f.RxSlider1->setValue(32767); }, None},
    };
}

}  // namespace

class CuesTest : public Form1Test
{
protected:
    // Chooses the menu item or clicks the button, as a person does.
    void runControl(const char* name)
    {
        // Looks for a menu item first, then for a button. A name that matches neither is reported,
        // as a row expecting no cues would otherwise pass without having run anything.
        if (auto* item = form->findChild<QAction*>(QString::fromLatin1(name)))
            item->trigger();
        else if (auto* button = form->findChild<QToolButton*>(QString::fromLatin1(name)))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            ADD_FAILURE() << "no control " << name;
    }
};

// Each handler, called and run through its control: the cues tell that the control runs it.
TEST_F(CuesTest, EveryHandlerPlaysItsCuesInOrderAndNoneWithSoundsOff)
{
    tree.file("a.jpg");
    for (const bool soundsOn : {true, false}) {
        // The switch keeps its state twice, as tag 0 with the mark set or tag 1 without it. Both
        // are set here directly; setChecked does not emit triggered.
        TForm1::setTag(form->Ton1, soundsOn ? 0 : 1);
        form->Ton1->setChecked(soundsOn);
        for (const CueCase& c : cueCases()) {
            // Lists the folder anew because the previous row may have changed the list, and clears
            // the cues afterwards so that only the handler's own sounds are compared.
            showFolder();
            cues.clear();
            c.run(*form);
            EXPECT_EQ(cues, soundsOn ? c.cues : None) << c.handler << (soundsOn ? " on" : " off");
            if (c.control) {
                showFolder();
                cues.clear();
                runControl(c.control);
                EXPECT_EQ(cues, soundsOn ? c.cues : None) << c.control << (soundsOn ? " on" : " off");
            }
        }
    }
}

// Turning off still sounds although the switch ends at off. A checkable QAction flips its own mark
// when triggered, so a direct call and a menu choice can reach the handler with different marks;
// both ways must leave mark and tag in agreement.
TEST_F(Form1Test, TheSoundSwitchSoundsOnceWhenTurnedOffAndIsSilentWhenTurnedOn)
{
    EXPECT_TRUE(form->Ton1->isChecked());
    EXPECT_EQ(TForm1::tagOf(form->Ton1), 0);
    form->Ton1Click();
    EXPECT_EQ(cues, W5);
    EXPECT_FALSE(form->Ton1->isChecked());
    EXPECT_EQ(TForm1::tagOf(form->Ton1), 1);
    cues.clear();
    form->Ton1->trigger();   // the menu item, as a person chooses it
    EXPECT_TRUE(cues.isEmpty());
    EXPECT_TRUE(form->Ton1->isChecked());
    EXPECT_EQ(TForm1::tagOf(form->Ton1), 0);
}
