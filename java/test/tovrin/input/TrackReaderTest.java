package tovrin.input;

import static org.junit.jupiter.api.Assertions.*;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.zip.GZIPOutputStream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import tovrin.testkit.Fasta;

/** BED and GFF3 tracks read into features in BED's coordinates, and every refusal of a bad track. */
class TrackReaderTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;
  TempDir work;
  FastaInput fasta;

  @BeforeEach
  void setUp() throws Exception {
    Path fa = tmp.resolve("g.fa");
    Fasta.writeFasta(fa, "chr1 first", Fasta.randomBases(1, 1000), "chr2", Fasta.randomBases(2, 500),
        "chr3", Fasta.randomBases(3, 300), "chr4", "ACGT", "chr|5", "ACGT");
    work = TempDir.create(tmp.toString());
    fasta = FastaInput.read(fa.toString(), work);
  }

  @AfterEach
  void tearDown() {
    work.close();
  }

  /** A feature as one line: record:start-end name strand rgb thick blocks (start+size, relative). */
  static String show(Feature f) {
    StringBuilder b = new StringBuilder(f.record + ":" + f.start + "-" + f.end + " '" + f.name + "' " + f.strand + " "
        + (f.rgb < 0 ? "-" : Integer.toHexString(f.rgb)) + " thick " + f.thickStart + "-" + f.thickEnd + " blocks");
    assertEquals(f.blockStarts.length, f.blockSizes.length);
    for (int i = 0; i < f.blockStarts.length; ++i) b.append(i == 0 ? " " : ",").append(f.blockStarts[i])
        .append('+').append(f.blockSizes[i]);
    return b.toString();
  }

  Path write(String name, String text) throws IOException {
    Path p = tmp.resolve(name);
    Files.write(p, text.getBytes(StandardCharsets.UTF_8));
    return p;
  }

  Track read(Path p, String... types) throws InputException {
    return TrackReader.read(p.toString(), fasta, types.length == 0 ? TrackReader.DEFAULT_TYPES : List.of(types));
  }

  static List<String> shown(Track t) {
    List<String> out = new ArrayList<>();
    for (Feature f : t.features) out.add(show(f));
    return out;
  }

  static final String BED = "browser position chr1:1-1000\r\n"
      + "track name=genes itemRgb=On\r\n"
      + "# a comment\n"
      + "\n"
      + "chr1\t10\t20\n"
      + "chr1 30 40 spaced\n"
      + "chr2\t0\t500\t.\t0\t-\n"
      + "chrX\t5\t50\tgone\n"
      + "chr1\t100\t200\tg9\t900\t+\t120\t180\t255,0,16\n"
      + "chr1\t100\t200\tnothick\t0\t.\t0\t0\t0\n"
      + "chr2\t100\t400\tmodel\t0\t+\t150\t350\t0,0,255\t3\t50,100,60,\t0,120,240,\n"
      + "chr3\t7\t7\tpoint\n"
      + "chrY\t5\t50\tgone too\n";

  /** BED of 3 to 12 columns, tab- or space-separated, headers skipped, lines on other records counted. */
  @Test
  void bedColumnsThickPartsAndBlocks() throws Exception {
    Track t = read(write("genes.bed", BED));
    assertEquals("genes.bed", t.label);
    assertEquals(List.of(
        "chr1:10-20 '' . - thick 10-10 blocks 0+10",
        "chr1:30-40 'spaced' . - thick 30-30 blocks 0+10",
        "chr2:0-500 '' - - thick 0-0 blocks 0+500",
        "chr1:100-200 'g9' + ff0010 thick 120-180 blocks 0+100",
        "chr1:100-200 'nothick' . - thick 100-100 blocks 0+100",
        "chr2:100-400 'model' + ff thick 150-350 blocks 0+50,120+100,240+60",
        "chr3:7-7 'point' . - thick 7-7 blocks 0+0"), shown(t));
    assertEquals(2, t.skipped);
  }

  /** The same track gzip-compressed: told by its first bytes, whatever its name. */
  @Test
  void gzipTrackReadsAsThePlainOne() throws Exception {
    Path gz = tmp.resolve("genes.txt");
    try (OutputStream o = new GZIPOutputStream(Files.newOutputStream(gz))) {
      o.write(BED.getBytes(StandardCharsets.UTF_8));
    }
    assertEquals(shown(read(write("genes.bed", BED))), shown(read(gz)));
    assertEquals(2, read(gz).skipped);
  }

  static final String GFF = "##gff-version 3.1.26\n"
      + "##sequence-region chr1 1 1000\n"
      + "chr1\tsrc\tgene\t1\t100\t.\t+\t.\tID=gene1;Name=alpha%2Cbeta,gamma;Note=x%3By\n"
      + "chr1\tsrc\tmRNA\t1\t100\t.\t+\t.\tID=rna1;Parent=gene1\n"
      + "chr1\tsrc\tCDS\t11\t40\t.\t+\t0\tID=cds1;Parent=rna1\n"
      + "chr1\tsrc\tCDS\t61\t90\t.\t+\t2\tID=cds1;Parent=rna1\n"
      + "chr2\tsrc\tgene\t200\t200\t0.5\t?\t.\tID=gene2\n"
      + "chr%7C5\tsrc\tgene\t2\t3\t.\t-\t.\t Name = spaced ; ID=g5;\n"
      + "chr9\tsrc\tgene\t5\t9\t.\t-\t.\tID=elsewhere\n"
      + "chr3\tsrc\tgene\t5\t9\t.\t-\t.\t.\n"
      + "###\n"
      + "##FASTA\n"
      + ">chr1\n"
      + "ACGT\n";

  /**
   * GFF3: chosen types only, 1-based inclusive turned into 0-based, names from
   * Name (its first value, escapes undone) else ID, "?" strand as none.
   */
  @Test
  void gff3OfSeveralTypes() throws Exception {
    Path gff = write("ann.gff3", GFF);
    assertEquals(List.of(
        "chr1:0-100 'alpha,beta' + - thick 0-0 blocks 0+100",
        "chr2:199-200 'gene2' . - thick 199-199 blocks 0+1",
        "chr|5:1-3 'g5' - - thick 1-1 blocks 0+2",
        "chr3:4-9 '' - - thick 4-4 blocks 0+5"), shown(read(gff)));
    assertEquals(List.of(
        "chr1:0-100 'alpha,beta' + - thick 0-0 blocks 0+100",
        "chr1:10-40 'cds1' + - thick 10-10 blocks 0+30",
        "chr1:60-90 'cds1' + - thick 60-60 blocks 0+30",
        "chr2:199-200 'gene2' . - thick 199-199 blocks 0+1",
        "chr|5:1-3 'g5' - - thick 1-1 blocks 0+2",
        "chr3:4-9 '' - - thick 4-4 blocks 0+5"), shown(read(gff, "gene", "CDS")));
    assertEquals(1, read(gff, "CDS", "gene").skipped);  // lines of other types are not counted
    // Without the header line, its data lines tell it; a BED9 line with numbers as name and score stays BED.
    Path bare = write("bare.txt", GFF.substring(GFF.indexOf("chr1\tsrc")));
    assertEquals(shown(read(gff)), shown(read(bare)));
    Path bed9 = write("num.bed", "chr1\t100\t200\t7\t0\t+\t120\t180\t0\n");
    assertEquals(List.of("chr1:100-200 '7' + - thick 120-180 blocks 0+100"), shown(read(bed9)));
  }

  /** GFF3's URL escapes, as UTF-8; a '%' without two hex digits after it stays. */
  @Test
  void unescape() {
    assertEquals("a,b;c=d é %zz %4", TrackReader.unescape("a%2Cb%3bc%3Dd %C3%A9 %zz %4"));
  }

  /** Every refusal: one line naming the file and the line, status 1; a few names when nothing matches. */
  @Test
  void badTracksAreRefusedWithOneLine() throws Exception {
    String h = "##gff-version 3\n";
    String[][] cases = {
        {"chr1\t10\n", "line 1: has 2 columns; BED has 3 to 12"},
        {"track x\nchr1\t1\t2\t3\t4\t+\t1\t2\t0\t1\t1\t0\t13\n", "line 2: has 13 columns; BED has 3 to 12"},
        {"chr1\t1\t2\tn\t0\t+\t1\t2\t0\t1\n",
         "line 1: has 10 columns; blockCount, blockSizes and blockStarts (columns 10 to 12) come together"},
        {"chr1\t1\t2\tn\t0\t+\t1\n", "line 1: has 7 columns: thickStart without thickEnd"},
        {"chr1\tten\t20\n", "line 1: start 'ten' is not a whole number"},
        {"chr1\t-1\t20\n", "line 1: start '-1' is not a whole number"},
        {"chr1\t1\t1234567890123456789\n", "line 1: end '1234567890123456789' is too large"},
        {"chr1\t10\t20\nchr1\t30\t20\n", "line 2: start 30 is after end 20"},
        {"chr1\t10\t20\tn\t0\tplus\n", "line 1: strand 'plus' is not +, - or ."},
        {"chr1\t10\t20\tn\t0\t+\t5\t15\n", "line 1: thickStart 5 and thickEnd 15 are not inside the feature 10-20"},
        {"chr1\t10\t20\tn\t0\t+\t15\t12\n", "line 1: thickStart 15 is after thickEnd 12"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t256,0,0\n", "line 1: itemRgb '256,0,0' is not R,G,B (each 0 to 255) or 0"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\tred\n", "line 1: itemRgb 'red' is not R,G,B (each 0 to 255) or 0"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t0\t0\t\t\n", "line 1: blockCount is 0; a feature has at least one block"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t0\t2\t5\t0,5\n", "line 1: blockSizes has 1 value for blockCount 2"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t0\t2\t5,x\t0,5\n", "line 1: blockSizes value 2 'x' is not a whole number"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t0\t2\t5,5\t1,5\n",
         "line 1: the first block starts at 1, not at 0 (the feature's start)"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t0\t2\t6,5\t0,5\n", "line 1: block 2 starts at 5, before block 1 ends at 6"},
        {"chr1\t10\t20\tn\t0\t+\t10\t20\t0\t2\t5,4\t0,5\n",
         "line 1: the last block ends at 9, not at 10 (the feature's length)"},
        {h + "chr1\tsrc\tgene\t1\t10\t.\t+\t.\n", "line 2: has 8 tab-separated fields; GFF3 has 9"},
        {h + "chr1\tsrc\tgene\t0\t10\t.\t+\t.\tID=a\n", "line 2: start is 0; GFF3 counts bases from 1"},
        {h + "chr1\tsrc\tgene\t5\t4\t.\t+\t.\tID=a\n", "line 2: start 5 is after end 4"},
        {h + "chr1\tsrc\tgene\t1\t4\t.\t*\t.\tID=a\n", "line 2: strand '*' is not +, -, . or ?"},
        {"chr1\tsrc\tgene\t1\t4\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n",
         "line 1: attribute 'gene_id \"g1\"' is not TAG=VALUE"},
        {"chrA\t1\t5\nchrB\t1\t5\nchrA\t7\t9\nchrC\t1\t5\nchrD\t1\t5\n",
         "matches no record of @FA: its 5 lines are on chrA, chrB, chrC, ...; @FA has chr1, chr2, chr3, ..."},
        {h + "chrA\tsrc\tgene\t1\t5\t.\t+\t.\tID=a\n",
         "matches no record of @FA: its 1 line is on chrA; @FA has chr1, chr2, chr3, ..."},
        {h + "chr1\tsrc\tCDS\t1\t5\t.\t+\t.\tID=a\nchr1\tsrc\texon\t1\t5\t.\t+\t.\tID=a\n",
         "has no features of type gene (--track-types); its types include CDS, exon"},
        {"track name=empty\n# nothing\n", "holds no features"},
        {"", "holds no features"},
        {"chr1\t1\t" + "9".repeat(TrackReader.MAX_LINE) + "\n",
         "line 1: longer than " + TrackReader.MAX_LINE + " bytes; not an annotation track?"},
    };
    for (String[] c : cases) {
      Path p = write("bad.bed", c[0]);
      InputException ex = assertThrows(InputException.class, () -> read(p), c[1]);
      String want = "dotplot: " + (c[1].startsWith("line") ? "" : "track ") + p + " " + c[1].replace("@FA", fasta.label);
      assertEquals(want, ex.getMessage());
      assertEquals(1, ex.status());
    }
    Path missing = tmp.resolve("none.bed");
    InputException ex = assertThrows(InputException.class, () -> read(missing));
    assertEquals("dotplot: cannot read '" + missing + "': no such file", ex.getMessage());
  }

  /** A long repeat track streams through in little memory: one String per distinct name. */
  @Test
  void manyLinesShareTheirNames() throws Exception {
    StringBuilder b = new StringBuilder();
    for (int i = 0; i < 20_000; ++i) b.append("chr1\t").append(i % 900).append('\t').append(i % 900 + 50)
        .append(i % 2 == 0 ? "\tAluY\n" : "\tL1\n");
    Track t = read(write("rmsk.bed", b.toString()));
    assertEquals(20_000, t.features.size());
    assertSame(t.features.get(0).name, t.features.get(2).name);
    assertSame(t.features.get(1).record, t.features.get(3).record);
    assertTrue(Arrays.equals(new long[] {0}, t.features.get(5).blockStarts));
  }
}
