package tovrin.input;

import static tovrin.testkit.Folders.list;
import static org.junit.jupiter.api.Assertions.*;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.function.IntFunction;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;

/** Reading inputs into normalised copies, and the temporary folder that holds them. */
class FastaInputTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  static String bytes(Path p) throws IOException {
    return new String(Files.readAllBytes(p), StandardCharsets.ISO_8859_1);
  }

  /** Everything the reader mends, in one file, against the copy written by hand. */
  @Test
  void copyIsNormalisedAndRecordsPointIntoIt() throws Exception {
    String longLine = "ACGTTGCAAC".repeat(13);
    Path in = tmp.resolve("messy.fa");
    Files.write(in, ("\ufeff>r1 first read\r\n"
        + "acgtRYn \tAC\r\n"
        + "\r\n"
        + "ACGT-ACGT*12\r\n"
        + ">\r\n"
        + ">  r3  x y  \r\n"
        + "gXg\r\n"
        + ">long\n" + longLine + "\n"
        + ">last").getBytes(StandardCharsets.UTF_8));
    try (TempDir t = TempDir.create(tmp.toString())) {
      FastaInput f = FastaInput.read(in.toString(), t);
      String want = ">r1 first read\nacgtNNnACACGTACGT\n"
          + ">\n"
          + ">  r3  x y  \ngNg\n"
          + ">long\n" + longLine.substring(0, 60) + "\n" + longLine.substring(60, 120) + "\n"
          + longLine.substring(120) + "\n"
          + ">last\n";
      assertEquals(want, bytes(f.fasta));
      assertEquals(in.toString(), f.label);
      assertTrue(f.fasta.startsWith(t.path()));
      String[][] recs = {{"r1", "r1 first read", "17"}, {"", "", "0"}, {"r3", "  r3  x y  ", "3"},
                         {"long", "long", "130"}, {"last", "last", "0"}};
      assertEquals(recs.length, f.records.size());
      for (int i = 0; i < recs.length; ++i) {
        FastaInput.Record r = f.records.get(i);
        assertEquals(recs[i][0], r.name, "record " + i);
        assertEquals(recs[i][1], r.header, "record " + i);
        assertEquals(Long.parseLong(recs[i][2]), r.length, "record " + i);
        assertEquals(want.indexOf(">" + recs[i][1] + "\n", i == 0 ? 0 : (int) f.records.get(i - 1).offset + 1),
            r.offset, "record " + i);
      }
      assertEquals(150, f.totalLength());
    }
  }

  /**
   * Names are kept whole, however long (two names alike in their first
   * thousand characters stay two names); a header line past MAX_HEADER bytes is
   * refused rather than held in memory.
   */
  @Test
  void namesAreKeptWholeAndAnAbsurdHeaderIsRefused() throws Exception {
    String stem = "x".repeat(1500) + "\u00e9";
    Path in = tmp.resolve("h.fa");
    Files.write(in, (">" + stem + "a one\nACGT\n>" + stem + "b\nACGT\n").getBytes(StandardCharsets.UTF_8));
    try (TempDir t = TempDir.create(tmp.toString())) {
      FastaInput f = FastaInput.read(in.toString(), t);
      assertEquals(List.of(stem + "a", stem + "b"), f.records.stream().map(r -> r.name).toList());
      assertEquals(stem + "a one", f.records.get(0).header);
      assertEquals(">" + stem + "a one\nACGT\n>" + stem + "b\nACGT\n", new String(Files.readAllBytes(f.fasta),
          StandardCharsets.UTF_8));
    }
    Files.write(in, (">a\nACGT\n>" + "y".repeat(FastaInput.MAX_HEADER) + "z\nACGT\n").getBytes(StandardCharsets.UTF_8));
    try (TempDir t = TempDir.create(tmp.toString())) {
      InputException ex = assertThrows(InputException.class, () -> FastaInput.read(in.toString(), t));
      assertEquals("dotplot: '" + in + "' has a header line of more than 1048576 bytes (record 2); names and"
          + " descriptions that long are refused", ex.getMessage());
      assertEquals(List.of(t.path().resolve(TempDir.MARKER)), list(t.path()), "the copy is removed");
    }
  }

  /** Regions and the TSV tell records by the first word of the header: two records of one name are refused. */
  @Test
  void duplicateNamesAreRefusedWithBothRecordNumbers() throws Exception {
    String[][] cases = {
        {">a\nACGT\n>a\nACGT\n", "named 'a': records 1 and 2"},
        {">a first\nACGT\n>b\nACGT\n>a second\nAC\n", "named 'a': records 1 and 3"},
        {">b\n>c\nACGT\n>c\n", "named 'c': records 2 and 3"},  // empty records too: a region could name them
        {">\nACGT\n>x\nAC\n> \t\nAC\n", "without a name: records 1 and 3"},
        {">\u001b[31mred\nAC\n>\u001b[31mred\nAC\n", "named '?[31mred': records 1 and 2"},
    };
    Path in = tmp.resolve("d.fa");
    for (String[] c : cases) {
      Files.writeString(in, c[0]);
      try (TempDir t = TempDir.create(tmp.toString())) {
        InputException ex = assertThrows(InputException.class, () -> FastaInput.read(in.toString(), t), c[0]);
        assertEquals("dotplot: '" + in + "' has two records " + c[1] + "; names must differ, as regions and the"
            + " TSV tell records by name", ex.getMessage());
        assertEquals(1, ex.status());
      }
    }
    Files.writeString(in, ">a\nACGT\n>A\nACGT\n>a.1\nAC\n");  // names differ in case or suffix: fine
    try (TempDir t = TempDir.create(tmp.toString())) {
      assertEquals(3, FastaInput.read(in.toString(), t).records.size());
    }
  }

  /**
   * The limits stop the copy as soon as an input passes them: a pipe that never
   * ends is refused, not read for ever. The writer runs until the reader closes.
   */
  @Test
  void limitsStopTheCopyAsSoonAsTheyArePassed() throws Exception {
    Path fifo = tmp.resolve("endless");
    assertEquals(0, new ProcessBuilder("mkfifo", fifo.toString()).start().waitFor());
    String acgt = "ACGT".repeat(16384);
    Object[][] cases = {
        {new InputLimits(1_000_000, "more than the engine can index", Long.MAX_VALUE, ""), ">a\n",
            (IntFunction<String>) i -> acgt,
            "dotplot: '" + fifo + "' holds more than 1000000 bases, more than the engine can index"},
        {new InputLimits(Long.MAX_VALUE, "", 500_000, "more than one comparison can hold"), ">a\nAC\n>big one\n",
            (IntFunction<String>) i -> acgt, "dotplot: record 'big' (record 2) of '" + fifo + "' holds more than"
            + " 500000 bases, more than one comparison can hold"},
        // Many records each within the record limit: only the total stops them.
        {new InputLimits(3_000_000, "too many", 1_000, "never"), "",
            (IntFunction<String>) i -> ">r" + i + "\n" + acgt.substring(0, 1000) + "\n",
            "dotplot: '" + fifo + "' holds more than 3000000 bases, too many"},
    };
    for (Object[] c : cases) {
      @SuppressWarnings("unchecked")
      IntFunction<String> chunk = (IntFunction<String>) c[2];
      Thread writer = new Thread(() -> {
        try (java.io.OutputStream o = Files.newOutputStream(fifo)) {
          o.write(((String) c[1]).getBytes(StandardCharsets.US_ASCII));
          for (int i = 0; true; ++i) o.write(chunk.apply(i).getBytes(StandardCharsets.US_ASCII));
        } catch (IOException ex) {
          // the reader stopped: a broken pipe ends the writer
        }
      });
      writer.start();
      try (TempDir t = TempDir.create(tmp.toString())) {
        InputException ex = assertTimeoutPreemptively(java.time.Duration.ofSeconds(60),
            () -> assertThrows(InputException.class, () -> FastaInput.read(fifo.toString(), t, (InputLimits) c[0])));
        assertEquals(c[3], ex.getMessage());
        assertEquals(List.of(t.path().resolve(TempDir.MARKER)), list(t.path()), "the copy is removed");
      }
      writer.join(60_000);
      assertFalse(writer.isAlive());
    }
  }

  /** Protein is told by the letters of the sequence lines only; a tenth of other letters is still DNA. */
  @Test
  void proteinThresholdCountsSequenceLettersOnly() throws Exception {
    Object[][] cases = {
        {">x\nACGTACGTAE\n", null},                        // 1 of 10: accepted
        {">x\nACGTACGTEE\n", "2 of its 10"},                // 2 of 10: refused
        {">x EEEEE LLLL QQQQ\nACGTACGTAC\n", null},        // header letters do not count
        {">x\nAC-GT.AC*GT12AC\nGTacgtE\n", null},          // 1 of 17 letters; signs are not letters
        {">x\nRYSWKMBDHVNUacgtu\n", null},                  // every nucleotide code, either case
        {">x\nMEEPQSDPSVEPPLSQETFSDLWKLLPENNVLSPLPSQAMDDLMLSPDDIEQWFTEDPGP\n", "32 of its 60"},
    };
    for (Object[] c : cases) {
      Path in = tmp.resolve("p.fa");
      Files.writeString(in, (String) c[0]);
      try (TempDir t = TempDir.create(tmp.toString())) {
        if (c[1] == null) {
          FastaInput.read(in.toString(), t);
        } else {
          InputException ex = assertThrows(InputException.class, () -> FastaInput.read(in.toString(), t));
          assertEquals("dotplot: '" + in + "' looks like protein: " + c[1]
              + " letters are not nucleotide codes (ACGTURYSWKMBDHVN)", ex.getMessage());
          assertEquals(1, ex.status());
        }
      }
    }
  }

  /**
   * Runs of at least ten N (either case) in the original, whatever the line
   * breaks, blanks and reading buffers in between; an ambiguity code turned
   * into N in the copy breaks a run. Checked against a regular expression.
   */
  @Test
  void runsOfNAreNotedAsGaps() throws Exception {
    String a = "NNNNNNNNNN" + "ACGT" + "nnnnnNNNNNN" + "G" + "NNNNNNNNN" + "T" + "NNNNNRNNNNN" + "A" + "N".repeat(12);
    StringBuilder big = new StringBuilder(tovrin.testkit.Fasta.randomBases(5, 70_000));
    for (int at = 100, len = 5; at + 200 < big.length(); at += 1_237, len = len % 40 + 3)
      big.replace(at, at + len, (at % 2 == 0 ? "N" : "n").repeat(len));  // some cross the 64 KiB buffer
    String[] bases = {a, "ACGT", big.toString()};
    StringBuilder text = new StringBuilder();
    for (int r = 0; r < bases.length; ++r) {
      text.append(">r").append(r).append("\r\n");
      for (int i = 0; i < bases[r].length(); i += 7)  // 7 bases a line, a blank inside some runs
        text.append(bases[r], i, Math.min(bases[r].length(), i + 7)).append(i % 3 == 0 ? " \r\n" : "\n");
    }
    Path in = tmp.resolve("gaps.fa");
    Files.writeString(in, text);
    try (TempDir t = TempDir.create(tmp.toString())) {
      FastaInput f = FastaInput.read(in.toString(), t);
      assertArrayEquals(new long[] {0, 10, 14, 25, 48, 60}, f.records.get(0).gaps);
      for (int r = 0; r < bases.length; ++r) {
        java.util.regex.Matcher m = java.util.regex.Pattern.compile("[Nn]{10,}").matcher(bases[r]);
        List<Long> want = new java.util.ArrayList<>();
        while (m.find()) {
          want.add((long) m.start());
          want.add((long) m.end());
        }
        assertEquals(want, java.util.Arrays.stream(f.records.get(r).gaps).boxed().toList(), "record " + r);
      }
      assertTrue(f.records.get(2).gaps.length > 40);
    }
  }


  /**
   * close() removes the files the folder's marker lists and the marker, then the
   * folder when nothing else is left; a file someone else put there stays.
   */
  @Test
  void tempDirIsRemovedOnCloseAndRefusesAMissingParent() throws Exception {
    TempDir t = TempDir.create(tmp.toString());
    assertTrue(t.path().getFileName().toString().startsWith(TempDir.PREFIX));
    Path f = t.newFile("input-", ".fa"), g = t.newFile("input-", ".fa");
    assertNotEquals(f, g);
    Files.writeString(f, ">a\nACGT\n");
    assertEquals(List.of(TempDir.MAGIC, f.getFileName().toString(), g.getFileName().toString()),
        Files.readAllLines(t.path().resolve(TempDir.MARKER)));
    t.close();
    t.close();  // a second close does nothing
    assertEquals(List.of(), list(tmp));
    InputException ex = assertThrows(InputException.class, () -> t.newFile("x", ".fa"));
    assertEquals(1, ex.status());

    TempDir shared = TempDir.create(tmp.toString());
    shared.newFile("input-", ".fa");
    Path theirs = Files.writeString(shared.path().resolve("notes.txt"), "mine");
    shared.close();
    assertEquals(List.of(theirs), list(shared.path()));
    Files.delete(theirs);
    Files.delete(shared.path());

    Path missing = tmp.resolve("no/such");
    ex = assertThrows(InputException.class, () -> TempDir.create(missing.toString()));
    assertEquals("dotplot: temporary folder '" + missing + "' does not exist", ex.getMessage());
    Files.writeString(tmp.resolve("plain"), "x");
    ex = assertThrows(InputException.class, () -> TempDir.create(tmp.resolve("plain").toString()));
    assertEquals("dotplot: temporary folder '" + tmp.resolve("plain") + "' is not a folder", ex.getMessage());
  }

  /** An abandoned folder: marker unlocked, listing the given names, plus the given other files. */
  Path abandoned(String name, String marker, String... others) throws IOException {
    Path d = Files.createDirectories(tmp.resolve(name));
    if (marker != null) Files.writeString(d.resolve(TempDir.MARKER), marker);
    for (String o : others) {
      Files.createDirectories(d.resolve(o).getParent());
      Files.writeString(d.resolve(o), "user data");
    }
    return d;
  }

  /**
   * The sweep of folders left by killed runs touches only folders carrying the
   * command's marker, unlocked: it removes the files listed there and the
   * marker, then the folder when nothing else is left. Live folders, folders
   * without the marker (an old ".lock" one holding the user's files), markers
   * of other content and names that lead out of the folder are left alone.
   */
  @Test
  void theSweepRemovesOnlyWhatTheCommandWrote() throws Exception {
    String magic = TempDir.MAGIC + "\n";
    Path gone = abandoned(TempDir.PREFIX + "1", magic + "input-1.fa\ninput-2.fa\n", "input-1.fa", "input-2.fa");
    Path kept = abandoned(TempDir.PREFIX + "2", magic + "input-1.fa\n", "input-1.fa", "results.tsv", "sub/keep.fa");
    Path lock = abandoned(TempDir.PREFIX + "3", null, ".lock", "thesis.fa");
    Path strange = abandoned(TempDir.PREFIX + "4", "something else\ninput-1.fa\n", "input-1.fa");
    Path outward = abandoned(TempDir.PREFIX + "5", magic + "../victim\n/etc/passwd\n..\n.\n\n" + TempDir.MARKER
        + "\nsub\n", "sub/x");
    Path victim = Files.writeString(tmp.resolve("victim"), "user data");
    Path lookalike = abandoned("other", magic + "a\n", "a");
    try (TempDir live = TempDir.create(tmp.toString())) {
      live.newFile("input-", ".fa");
      TempDir.removeAbandoned(tmp);  // a second sweep, with a live folder of this JVM
      assertEquals(Stream.of(kept, lock, strange, outward, live.path(), lookalike, victim).sorted().toList(),
          list(tmp));
      assertFalse(Files.exists(gone));
      assertEquals(List.of(kept.resolve("results.tsv"), kept.resolve("sub")), list(kept));
      assertEquals(List.of(kept.resolve("sub/keep.fa")), list(kept.resolve("sub")));
      assertEquals(List.of(lock.resolve(".lock"), lock.resolve("thesis.fa")), list(lock));
      assertEquals(List.of(strange.resolve(TempDir.MARKER), strange.resolve("input-1.fa")), list(strange));
      assertEquals(List.of(outward.resolve("sub")), list(outward));
      assertEquals(List.of(lookalike.resolve(TempDir.MARKER), lookalike.resolve("a")), list(lookalike));
      assertEquals(2, list(live.path()).size());
    }
    assertEquals(List.of(kept, lock, strange, outward, lookalike, victim), list(tmp));
  }
}
