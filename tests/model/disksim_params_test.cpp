// DiskSim's parameter grammar: the tree a file gives, the refusals of malformed files with
// their file, line and what was expected, and the bounds of sources and sizes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/disksim_params.h"
#include "model/reading.h"

namespace {

using model::disksim::Document;
using model::disksim::FileReader;
using model::disksim::Value;

// Files held in memory, by the path the parser forms.
FileReader files_of(std::map<std::string, std::string> files) {
    // The map is captured by value, so the reader holds its own files and outlives the argument it
    // was made from.
    return [files](const std::string& path, size_t limit, std::string& text, std::string& why) {
        const auto it = files.find(path);
        if (it == files.end()) {
            why = "cannot be opened";
            return false;
        }
        if (it->second.size() > limit) {
            why = "is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        text = it->second;
        return true;
    };
}

// The text goes in directly under the name dir/top.parv, so the map needs only the sources, keyed
// by their path from dir: "source v" is looked up as dir/v.
Document parse(const std::string& text, std::map<std::string, std::string> files = {}) {
    return model::disksim::parse_params(text, "dir/top.parv", files_of(std::move(files)));
}

// Gives the message of the refusal, or "(read)" when the text parses, so a text accepted against
// expectation fails the comparison. An exception other than BadInput is let through and fails the
// test.
std::string refusal(const std::string& text, std::map<std::string, std::string> files = {}) {
    try {
        parse(text, std::move(files));
    } catch (const model::BadInput& e) {
        return e.what();
    }
    return "(read)";
}

TEST(disksim_params, blocks_lists_sources_instances_and_topology_make_their_tree) {
    const Document doc =
        parse(R"(# a comment
disksim_bus BUS1 {
   Read block transfer time = 0.07069,   # the interface's cost
   Arbitration type = 0x1F,
   Print stats = -3
}
disksim_disk DISK {
   Model = source sub/drive.model,
   Scheduler = disksim_ioqueue { Scheduling policy = 1 },
   [ low, high ] = 0.5e+01,
   devices = [ disk0 .. disk2, other ]
}
instantiate [ disk0 ] as DISK
topology disksim_iodriver driver0 [
   disksim_bus bus1 [ disksim_disk disk0 [] disksim_disk disk1 [] ]
]
)",
              {{"dir/sub/drive.model", "dm_disk M {\n Zones = [ z { A = 1 }, z {} ],\n"
                                       " Seek = source curve.txt\n}"},
               {"dir/sub/curve.txt", "extracted"}});
    // BUS1 and DISK alone count as blocks of the document: the dm_disk read through source is held
    // as the value of Model, and the ioqueue as the value of Scheduler.
    ASSERT_EQ(doc.blocks.size(), 2u);
    const auto& bus = doc.blocks[0];
    EXPECT_EQ(bus.type, "disksim_bus");
    EXPECT_EQ(bus.name, "BUS1");
    ASSERT_TRUE(bus.find("Read block transfer time"));
    EXPECT_EQ(bus.find("Read block transfer time")->value.kind, Value::Kind::decimal);
    EXPECT_EQ(bus.find("Read block transfer time")->value.number, 0.07069);
    EXPECT_EQ(bus.find("Arbitration type")->value.whole, 31);
    EXPECT_EQ(bus.find("Print stats")->value.whole, -3);
    EXPECT_EQ(bus.find("Print stats")->place.line, 5u);

    const auto& disk = doc.blocks[1];
    const Value& m = disk.find("Model")->value;
    ASSERT_EQ(m.kind, Value::Kind::block);
    EXPECT_EQ(m.block->type, "dm_disk");
    EXPECT_EQ(m.block->name, "M");
    EXPECT_EQ(doc.where(m.block->place), "dir/sub/drive.model:1");
    const Value& zones = m.block->find("Zones")->value;
    ASSERT_EQ(zones.items.size(), 2u);
    EXPECT_EQ(zones.items[0].block->find("A")->value.whole, 1);
    EXPECT_TRUE(zones.items[1].block->params.empty());
    // A source within a sourced file is taken from that file's folder.
    EXPECT_EQ(m.block->find("Seek")->value.text, "extracted");
    EXPECT_EQ(doc.where(m.block->find("Seek")->value.place), "dir/sub/curve.txt:1");
    EXPECT_EQ(disk.find("Scheduler")->value.block->find("Scheduling policy")->value.whole, 1);
    // A bracketed list of names gives each of them the one value after the sign, here 0.5 · 10 =
    // 5.
    EXPECT_EQ(disk.find("low")->value.number, 5);
    EXPECT_EQ(disk.find("high")->value.number, 5);
    std::string devices;
    for (const Value& v : disk.find("devices")->value.items)
        devices += v.text + " ";
    EXPECT_EQ(devices, "disk0 disk1 disk2 other ");

    ASSERT_EQ(doc.instances.size(), 1u);
    EXPECT_EQ(doc.instances[0].names, std::vector<std::string>{"disk0"});
    EXPECT_EQ(doc.instances[0].source_block, "DISK");
    ASSERT_EQ(doc.topologies.size(), 1u);
    const auto& top = doc.topologies[0];
    // The tree is driver0 holding bus1, which holds disk0 and disk1; the empty brackets after each
    // disk end it without children.
    EXPECT_EQ(top.name, "driver0");
    ASSERT_EQ(top.children.size(), 1u);
    ASSERT_EQ(top.children[0].children.size(), 2u);
    EXPECT_EQ(top.children[0].children[1].name, "disk1");
    EXPECT_TRUE(doc.warnings.empty());
}

TEST(disksim_params, numbers_are_libparams_forms_and_other_words_stay_words) {
    // A number with a point needs digits on both sides of it, so 1. and .5 are words. An exponent
    // counts only after such a point: 3.0e-2 is 0.03, while 1e5 is a word. 2nd and 0xZ start like
    // numbers and still stay whole words.
    const Document doc = parse("t B { a = 12, b = -0.483000, c = 1., d = .5, e = 1e5, f = 2nd, "
                               "g = 3.0e-2, h = 0xZ }");
    const auto& b = doc.blocks.at(0);
    EXPECT_EQ(b.find("a")->value.kind, Value::Kind::whole);
    EXPECT_EQ(b.find("b")->value.number, -0.483);
    for (const char* word : {"c", "d", "e", "f", "h"})
        EXPECT_EQ(b.find(word)->value.kind, Value::Kind::word) << word;
    EXPECT_EQ(b.find("g")->value.number, 0.03);
}

TEST(disksim_params,
     a_block_typed_by_an_earlier_block_takes_its_parameters_and_a_redefinition_is_ignored) {
    const Document doc = parse("disksim_disk BASE { Segment size = 64, Print stats = 1 }\n"
                               "BASE SMALL { Segment size = 16 }\n"
                               "disksim_disk BASE { Segment size = 8 }\n");
    ASSERT_EQ(doc.blocks.size(), 2u);
    EXPECT_EQ(doc.blocks[0].find("Segment size")->value.whole, 64);
    // SMALL is written with BASE as its type and ends up with the type of BASE itself. Its own
    // Segment size of 16 wins over 64, while Print stats, which it does not give, is taken over.
    EXPECT_EQ(doc.blocks[1].type, "disksim_disk");
    EXPECT_EQ(doc.blocks[1].find("Segment size")->value.whole, 16);
    EXPECT_EQ(doc.blocks[1].find("Print stats")->value.whole, 1);
    ASSERT_EQ(doc.warnings.size(), 1u);
    EXPECT_EQ(doc.warnings[0], "dir/top.parv:3: block \"BASE\" defined again; the first "
                               "definition is kept");
}

// The block's own names are looked up as the parent's are copied in, which moves its own
// parameters: a short name (held inside its string) must still be found afterwards, read
// from the block and not from where its parameters were (AddressSanitizer saw a read of
// freed memory for "a" below).
TEST(disksim_params, a_block_keeps_its_own_short_names_over_its_parents) {
    // Twenty parameters p0 to p19 stand before a, so the child's list has to grow while they are
    // copied in, before the parent's a is met.
    std::string base = "t BASE { ";
    for (int i = 0; i < 20; ++i)
        base += "p" + std::to_string(i) + " = " + std::to_string(i) + ", ";
    const Document doc = parse(base + "a = 1 }\nBASE CHILD { a = 2 }\n");
    ASSERT_EQ(doc.blocks.size(), 2u);
    const auto& child = doc.blocks[1];
    // Twenty copied parameters and the child's own a make 21; 22 would mean the parent's a was
    // added beside it.
    EXPECT_EQ(child.params.size(), 21u);
    EXPECT_EQ(child.find("a")->value.whole, 2);
    EXPECT_EQ(child.find("p19")->value.whole, 19);
}

TEST(disksim_params, a_malformed_file_is_refused_with_its_line_and_what_was_expected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"t B {\n a = 1\n b = 2 }", "dir/top.parv:3: expected ',' or '}' after the value of \"a\", "
                                    "found \"b\""},
        {"t B { a 1 }", "dir/top.parv:1: expected '=' after the parameter name \"a 1\", found '}'"},
        {"t B { a = 1, }", "dir/top.parv:1: expected a parameter name in block \"B\", found '}'"},
        {"t B { = 1 }",
         "dir/top.parv:1: expected a parameter name or '}' in block \"B\", found '='"},
        {"t B { a = }", "dir/top.parv:1: expected a value, found '}'"},
        {"t B {\n a = [ 1, 2\n }",
         "dir/top.parv:3: expected ',' or ']' in the list begun on line 2, "
         "found '}'"},
        {"t B { a = 1",
         "dir/top.parv:1: expected ',' or '}' after the value of \"a\", found the end "
         "of the file"},
        {"t { a = 1 }",
         "dir/top.parv:1: expected the block's name after its type \"t\", found '{'"},
        {"t B { a = 1; }", "dir/top.parv:1: unexpected ';'"},
        {"{ }", "dir/top.parv:1: expected a block definition (TYPE NAME { ... }), instantiate or "
                "topology, found '{'"},
        {"t B { a = 1, a = 2 }",
         "dir/top.parv:1: parameter \"a\" given twice in block \"B\" (line 1)"},
        {"t B { a = 99999999999999999999 }", "dir/top.parv:1: the whole number "
                                             "\"99999999999999999999\" is out of range"},
        {"t B { a = [ d5 .. d2 ] }",
         "dir/top.parv:1: a range of names runs upwards (disk2 .. disk5), found \"d5\" .. "
         "\"d2\""},
        {"t B { a = [ d0 .. d9999999999 ] }",
         "dir/top.parv:1: a range of names ends in numbers of at most 9 digits (disk2 .. disk5), "
         "found \"d0\" .. \"d9999999999\""},
        {"t B { a = [ x1 .. y2 ] }", "expected a range of names"},
        {"instantiate disk0 as D", "dir/top.parv:1: expected '[' and the names of instances after "
                                   "instantiate, found \"disk0\""},
        {"instantiate [ disk0 ] of D", "dir/top.parv:1: expected 'as' after the instances' names, "
                                       "found \"of\""},
        {"topology disksim_iodriver driver0 [ disksim_bus ]",
         "dir/top.parv:1: expected the device's name after \"disksim_bus\", found ']'"},
        {"t B { a = source }", "dir/top.parv:1: expected a file name after source"},
        {"t B { a = source missing.model }",
         "dir/top.parv:1: source \"missing.model\": cannot be opened"},
    };
    for (const Case& c : cases)
        EXPECT_NE(refusal(c.text).find(c.message), std::string::npos)
            << c.text << "\n  gives: " << refusal(c.text);
}

TEST(disksim_params, a_cycle_of_sources_is_refused_and_their_depth_is_bounded) {
    // Paths are compared in their plain form: ../dir/top.parv taken from dir/a.parv is
    // dir/top.parv again. The map does not hold that file, so the cycle must be noticed before it
    // is opened, or the message would say it cannot be.
    EXPECT_EQ(refusal("source a.parv", {{"dir/a.parv", "source ../dir/top.parv"}}),
              "dir/a.parv:1: source \"../dir/top.parv\": a cycle, the file is already being read");
    // A chain of 40 files, each sourcing the next.
    std::map<std::string, std::string> chain;
    // The last file, f39, sources f40, which is not in the map, so the bound on depth must stop
    // the reading before the chain ends.
    for (int i = 0; i < 40; ++i)
        chain["dir/f" + std::to_string(i)] = "source f" + std::to_string(i + 1);
    EXPECT_NE(refusal("source f0", chain).find("sources nested more than 32 deep"),
              std::string::npos);
    // The same file sourced side by side is no cycle.
    const Document doc = parse("t A { x = source v }\nt B { x = source v }", {{"dir/v", "7"}});
    EXPECT_EQ(doc.blocks.at(1).find("x")->value.whole, 7);
}

TEST(disksim_params, sizes_are_bounded) {
    std::string deep = "t B { a = ";
    // The 70 brackets are never closed, so the depth must be refused on the way in, before the end
    // of the text is met.
    for (int i = 0; i < 70; ++i)
        deep += "[";
    EXPECT_NE(refusal(deep).find("nested more than 64 deep"), std::string::npos);
    EXPECT_NE(refusal("t B { a = [ d0 .. d2000000 ] }").find("a list longer than 1048576 values"),
              std::string::npos);
    // Files that source one big file over and over pass the bound of all bytes read together.
    const std::string big(3u << 20, ' ');
    // With its final 1 the big file is 3145729 bytes, below the 4194304 allowed to one text, so
    // its size alone is no reason to refuse it. Eight readings come to about 24 MiB. The expected
    // words are those files_of gives for a file past the limit it is handed.
    std::string many;
    for (int i = 0; i < 8; ++i)
        many += "t B" + std::to_string(i) + " { a = source big }\n";
    EXPECT_NE(refusal(many, {{"dir/big", big + "1"}}).find("source \"big\": is larger than"),
              std::string::npos);
    EXPECT_NE(refusal(std::string(5u << 20, ' ')).find("is larger than 4194304 bytes"),
              std::string::npos);
    // Copies count: a long list given a thousand names, or taken by a chain of blocks.
    EXPECT_NE(refusal("t B { [ n0 .. n999 ] = [ v0 .. v9999 ] }").find("more than 2097152 values"),
              std::string::npos);
    // Each block takes over x from the one before, 100000 more values a time. Twenty-one lots,
    // 2100000, are already past 2097152, and the chain has 40 blocks.
    std::string chain = "t B0 { x = [ v0 .. v99999 ] }\n";
    for (int i = 1; i < 40; ++i)
        chain += "B" + std::to_string(i - 1) + " B" + std::to_string(i) + " {}\n";
    EXPECT_NE(refusal(chain).find("more than 2097152 values"), std::string::npos);
}

} // namespace
