/*
 * Pins the animation durations and the fraction table to exact literals, and checks that
 * fractions() returns the same table object to eight threads and to the main one.
 */
#include "VeltmoorUtils/Constants.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

namespace UC = VeltmoorUtils::Constants;

TEST(UtilsConstantsTest, AnimationDurations)
{
    EXPECT_EQ(UC::Animation::duration, 0.4);
    EXPECT_EQ(UC::Animation::duration3, 0.3);
}

TEST(UtilsConstantsTest, FractionRows)
{
    // The values are exact three-place decimals, cut and not rounded: two thirds is 0.666.
    const QList<std::pair<QString, double>> rows { { "⅒", 0.1 }, { "⅛", 0.125 }, { "⅙", 0.166 }, { "⅕", 0.2 },
        { "¼", 0.25 }, { "⅓", 0.333 }, { "⅜", 0.375 }, { "⅖", 0.4 }, { "½", 0.5 }, { "⅗", 0.6 }, { "⅝", 0.625 },
        { "⅔", 0.666 }, { "¾", 0.75 }, { "⅘", 0.8 }, { "⅚", 0.833 }, { "⅞", 0.875 }, { "1", 1.0 } };
    const QList<UC::FractionRow>& table = UC::fractions();
    // Stops here on a wrong size, because the loop indexes `rows` by the table's length.
    ASSERT_EQ(table.size(), 17);
    for (int i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].text, rows[i].first);
        EXPECT_EQ(table[i].value, rows[i].second);
        if (i > 0) {
            EXPECT_GT(table[i].value, table[i - 1].value);
        }
    }
}

TEST(UtilsConstantsTest, TableIsBuiltOnceForEveryThread)
{
    QList<const QList<UC::FractionRow>*> seen(8, nullptr);
    QList<QThread*> threads;
    // Each thread captures its own `i` and writes just that slot, so the writes need no lock.
    for (int i = 0; i < seen.size(); ++i)
        threads.append(QThread::create([&seen, i] { seen[i] = &UC::fractions(); }));
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    for (const auto* table : seen)
        EXPECT_EQ(table, &UC::fractions());
}

} // namespace
