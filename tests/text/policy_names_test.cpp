#include "text/policy_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/politiques.h"
#include "model/policies.h"

namespace {

bool same(text::Rgb a, text::Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(policy_names, every_faithful_entry_is_its_row) {
    for (const politique& p : D_POLITIQUES()) {
        SCOPED_TRACE(p.nom);
        ASSERT_NE(p.noms, nullptr);
        ASSERT_NE(p.noms->faithful, nullptr);
        EXPECT_STREQ(p.nom, p.noms->faithful);
        EXPECT_TRUE(same(p.couleur, p.noms->colour));
        EXPECT_EQ(D_POLITIQUE<int64_t>(p.nom)->noms, p.noms); // the wide clock's table too
    }
}

TEST(policy_names, every_modelled_entry_is_its_row) {
    for (const model::PolicyEntry& e : model::policy_table()) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.names, nullptr);
        ASSERT_NE(e.names->modelled, nullptr);
        EXPECT_STREQ(e.name, e.names->modelled);
        EXPECT_TRUE(same(e.colour, e.names->colour));
        EXPECT_STREQ(e.description, e.names->summary);
    }
}

// Each row names a policy of each engine it has a name in, exactly one, and the policies
// both engines know are the same colour in each; a row is the only one to take its names.
TEST(policy_names, every_row_has_its_entries_and_no_other_rows_names) {
    for (const text::PolicyName* row : text::policy_names) {
        SCOPED_TRACE(row->modelled ? row->modelled : row->faithful);
        int faithful = 0, modelled = 0;
        for (const politique& p : D_POLITIQUES())
            faithful += p.noms == row;
        for (const model::PolicyEntry& e : model::policy_table())
            modelled += e.names == row;
        EXPECT_EQ(faithful, row->faithful ? 1 : 0);
        EXPECT_EQ(modelled, row->modelled ? 1 : 0);
        EXPECT_NE(row->english, nullptr);
        EXPECT_NE(row->summary, nullptr);
        EXPECT_EQ(row->faithful != nullptr, row->french_long != nullptr);
        EXPECT_EQ(row->faithful != nullptr, row->queue_note != nullptr);
        // An English note where, and only where, English readers know it by another name.
        EXPECT_EQ(row->queue_note_en != nullptr,
                  row->faithful != nullptr && std::string(row->faithful) != row->english);
        EXPECT_EQ(row->variant_fr != nullptr, row->variant_en != nullptr);
        for (const char* name : {row->faithful, row->modelled, row->english}) {
            if (!name) continue;
            EXPECT_EQ(text::find_policy_name(name), row) << name;
        }
        for (const text::PolicyName* other : text::policy_names) {
            if (other == row) continue;
            EXPECT_FALSE(same(other->colour, row->colour)) << other->english;
        }
    }
}

// Both command lines take the same words for the policies both engines know: the names they
// took before the table (fcfs, sstf, cscan, clook, sptf, satf for the batch runner; fifo,
// pctr, pctp, sptf, cscan, clook for simdisque-lab), in any case.
TEST(policy_names, both_engines_take_every_name_of_a_row) {
    struct Case {
        const char* typed;
        const char* faithful; // null: the faithful engine has no such policy
        const char* modelled;
    };
    const Case cases[] = {
        {"fifo", "FIFO", "FCFS"},
        {"FCFS", "FIFO", "FCFS"},
        {"Sstf", "PCTR", "SSTF"},
        {"pctr", "PCTR", "SSTF"},
        {"scan", "SCAN", "SCAN"},
        {"look", "LOOK", "LOOK"},
        {"cscan", "C-SCAN", "C-SCAN"},
        {"C-Scan", "C-SCAN", "C-SCAN"},
        {"CLOOK", "C-LOOK", "C-LOOK"},
        {"c-look", "C-LOOK", "C-LOOK"},
        {"sptf", "PCTP", "SATF"},
        {"satf", "PCTP", "SATF"},
        {"PCTP", "PCTP", "SATF"},
        {"bsatf", nullptr, "BSATF"},
        {"Deadline", nullptr, "DEADLINE"},
        {"nscan", nullptr, "NSCAN"},
        {"vr", nullptr, "VR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const politique* p = D_POLITIQUE(c.typed);
        if (c.faithful) {
            ASSERT_NE(p, nullptr);
            EXPECT_STREQ(p->nom, c.faithful);
        } else {
            EXPECT_EQ(p, nullptr);
        }
        const model::PolicyEntry* e = model::find_policy(c.typed);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->name, c.modelled);
        if (p) {
            EXPECT_EQ(p->noms, e->names);
        }
    }
}

TEST(policy_names, nothing_else_is_a_policy) {
    for (const char* typed : {"", "sca", "scann", " scan", "c scan", "all", "fifo,scan", "ｓcan"})
        EXPECT_EQ(text::find_policy_name(typed), nullptr) << typed;
}

} // namespace
