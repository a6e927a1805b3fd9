package tovrin.input;

import static org.junit.jupiter.api.Assertions.*;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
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

  /** Headers longer than the engine's line limit are cut, never inside a UTF-8 character. */
  @Test
  void longHeadersAreCutOnACharacterBoundary() throws Exception {
    String name = "x".repeat(FastaInput.MAX_HEADER - 1) + "\u00e9tail";  // é straddles the limit
    Path in = tmp.resolve("h.fa");
    Files.write(in, (">" + name + "\nACGT\n").getBytes(StandardCharsets.UTF_8));
    try (TempDir t = TempDir.create(tmp.toString())) {
      FastaInput f = FastaInput.read(in.toString(), t);
      assertEquals("x".repeat(FastaInput.MAX_HEADER - 1), f.records.get(0).header);
      assertEquals(">" + "x".repeat(FastaInput.MAX_HEADER - 1) + "\nACGT\n", bytes(f.fasta));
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

  static List<Path> list(Path dir) throws IOException {
    try (Stream<Path> s = Files.list(dir)) {
      return s.sorted().toList();
    }
  }

  @Test
  void tempDirIsRemovedOnCloseAndRefusesAMissingParent() throws Exception {
    TempDir t = TempDir.create(tmp.toString());
    assertTrue(t.path().getFileName().toString().startsWith(TempDir.PREFIX));
    Path f = t.newFile("input-", ".fa");
    Files.writeString(f, ">a\nACGT\n");
    Files.createDirectories(t.path().resolve("sub/deeper"));
    t.close();
    t.close();  // a second close does nothing
    assertEquals(List.of(), list(tmp));
    InputException ex = assertThrows(InputException.class, () -> t.newFile("x", ".fa"));
    assertEquals(1, ex.status());

    Path missing = tmp.resolve("no/such");
    ex = assertThrows(InputException.class, () -> TempDir.create(missing.toString()));
    assertEquals("dotplot: temporary folder '" + missing + "' does not exist", ex.getMessage());
    Files.writeString(tmp.resolve("plain"), "x");
    ex = assertThrows(InputException.class, () -> TempDir.create(tmp.resolve("plain").toString()));
    assertEquals("dotplot: temporary folder '" + tmp.resolve("plain") + "' is not a folder", ex.getMessage());
  }

  /** A folder whose lock nobody holds is left over from a killed run; live and foreign folders stay. */
  @Test
  void abandonedFoldersAreSweptLiveOnesKept() throws Exception {
    Path abandoned = Files.createDirectories(tmp.resolve(TempDir.PREFIX + "1234"));
    Files.createFile(abandoned.resolve(TempDir.LOCK));
    Files.writeString(Files.createDirectories(abandoned.resolve("d")).resolve("input-1.fa"), ">a\n");
    Path foreign = Files.createDirectories(tmp.resolve(TempDir.PREFIX + "nolock"));
    Path other = Files.createDirectories(tmp.resolve("other"));
    Files.createFile(other.resolve(TempDir.LOCK));
    try (TempDir live = TempDir.create(tmp.toString())) {
      assertFalse(Files.exists(abandoned), "the abandoned folder is swept when a new one is made");
      TempDir.removeAbandoned(tmp);
      assertEquals(List.of(foreign, live.path(), other).stream().sorted().toList(), list(tmp));
    }
    assertEquals(List.of(foreign, other), list(tmp));
  }
}
