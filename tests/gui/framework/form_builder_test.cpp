// The form builder on a widget of its own, as the settings use it, and its rows of two pairs.
#include "gui/framework/form_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <gtest/gtest.h>

using namespace vilmara;

namespace {

TEST(FormBuilder, BuildsOnAWidgetAndBindsThroughItsHook) {
  QWidget area;
  QStringList bound;
  FormBuilder form(&area, {[&](QWidget* field, const QString& column, const FieldBinder::Options& options) {
                             bound << field->objectName() + "|" + column + "|" + options.label;
                           },
                           {}});
  QLineEdit* name = form.Text("name", "My &name");
  QPlainTextEdit* address = form.Lines("address", "&Address", 4);
  QLineEdit* year = form.ShortText("year", "&Year", 4);
  QCheckBox* tips = form.Check("show_tips", "Show &tips");
  // Fixed choices need no database, and a form without work at opening fills them at once.
  QComboBox* kind = form.FixedChoice("kind", "&Kind", "One;Two");
  EXPECT_EQ(bound, (QStringList{"name|name|My name", "address|address|Address", "year|year|Year",
                                "show_tips|show_tips|Show tips", "kind|kind|Kind"}));
  EXPECT_EQ(kind->count(), 2);
  for (QWidget* field : std::initializer_list<QWidget*>{name, address, year, kind}) {
    ASSERT_NE(form.LabelOf(field), nullptr) << field->objectName().toStdString();
    EXPECT_EQ(form.LabelOf(field)->buddy(), field);
  }
  EXPECT_EQ(form.LabelOf(tips), nullptr);  // a check box is its own label

  area.resize(500, 300);
  area.show();
  QApplication::processEvents();
  // The few lines keep their height; the short text keeps its width, the text takes the row.
  EXPECT_EQ(address->height(), address->minimumHeight());
  EXPECT_EQ(address->height(), address->maximumHeight());
  EXPECT_EQ(year->width(), year->maximumWidth());
  EXPECT_GT(name->width(), 3 * year->width());
  EXPECT_EQ(name->x(), year->x());
  EXPECT_EQ(tips->x(), name->x());

  // A form without a bind hook only makes, names and lays out.
  QWidget plain;
  FormBuilder unbound(&plain, {});
  EXPECT_EQ(unbound.Text("free", "&Free")->objectName(), "free");
}

TEST(FormBuilder, SecondPairsLineUpAndSingleRowsSpanBoth) {
  QWidget area;
  FormBuilder form(&area, {});
  QStackedWidget stack(&area);
  auto* page = new QWidget(&stack);
  stack.addWidget(page);
  form.AddToColumn(&stack, 0, true);
  FormBuilder top = form.Group("Relation");
  QComboBox* relation = top.FixedChoice("relation", "&Relationship", "Son;Daughter");
  FormBuilder person = form.Group("Person", page);
  QLineEdit* surname = person.Text("surname", "S&urname");
  QLineEdit* initials = person.Text("initials", "&Initials");
  QLineEdit* first = person.Across().Text("first", "&First name");
  QComboBox* sex = person.FixedChoice("sex", "&Gender", "Male;Female");
  QComboBox* member = person.Across().FixedChoice("member", "M&embership", "Member;Guest");
  QLineEdit* notes = person.Text("notes", "Note&s");
  EXPECT_EQ(person.Area()->parentWidget(), page);

  area.resize(640, 400);
  area.show();
  QApplication::processEvents();
  const auto right = [](const QWidget* w) { return w->geometry().right(); };
  for (QWidget* field : std::initializer_list<QWidget*>{first, member}) {
    ASSERT_NE(person.LabelOf(field), nullptr);
    EXPECT_EQ(person.LabelOf(field)->buddy(), field);
  }
  // The labels and fields of the second pairs stand under each other, right of the first pairs.
  EXPECT_EQ(person.LabelOf(first)->x(), person.LabelOf(member)->x());
  EXPECT_EQ(first->x(), member->x());
  EXPECT_LT(right(initials), person.LabelOf(first)->x());
  // Both pairs fill their halves; rows of one pair, before and after, take the width of both.
  EXPECT_EQ(right(sex), right(initials));
  EXPECT_EQ(right(member), right(first));
  EXPECT_EQ(right(surname), right(first));
  EXPECT_EQ(right(notes), right(first));
  // The labels of a column line up across its groups, those on a page of a stack included.
  EXPECT_EQ(relation->mapTo(&area, QPoint()).x(), surname->mapTo(&area, QPoint()).x());
}

}  // namespace
