import static org.junit.jupiter.api.Assertions.*;

import java.io.BufferedWriter;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Random;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import tovrin.cli.DotPlot;

/**
 * A fragmented assembly: a fetched genome cut into about 1,400 contigs of 200
 * bases to 40 kb, some reversed, in shuffled order, plotted against the genome.
 * Its query axis stays within 5/4 of the pixels of its bases, with and without
 * --layout, and its TSV lists every contig with the cells of a plot in which
 * nothing is grouped.
 */
class FragmentedAssemblyTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  static final Pattern RESULT = Pattern.compile(
      "dotplot: 1 source x (\\d+) query records, (\\d+) x (\\d+) pixels of (\\d+) bases, written to \\S+, \\d+ cells to"
      + " \\S+(; (\\d+) small query records drawn in one band)?\n");

  /** The contigs: lengths log-uniform, three in four from 200 to 2,000 bases, the others up to 40 kb. */
  static List<String[]> cut(byte[] genome, long seed) {
    Random rnd = new Random(seed);
    List<String[]> contigs = new ArrayList<>();
    String g = new String(genome, StandardCharsets.ISO_8859_1);
    for (int at = 0; genome.length - at >= 200;) {
      boolean small = rnd.nextInt(4) > 0;
      double lo = Math.log(small ? 200 : 2000), hi = Math.log(small ? 2000 : 40000);
      int len = (int) Math.min(genome.length - at, Math.exp(lo + rnd.nextDouble() * (hi - lo)));
      String bases = g.substring(at, at + len);
      if (rnd.nextInt(10) < 3) bases = TinyPlot.reverseComplement(bases);  // the genome is all ACGT
      contigs.add(new String[] {"ctg" + (contigs.size() + 1) + "_from_" + at, bases});
      at += len;
    }
    Collections.shuffle(contigs, rnd);
    return contigs;
  }

  static void write(Path p, List<String[]> records) throws IOException {
    try (BufferedWriter w = Files.newBufferedWriter(p, StandardCharsets.US_ASCII)) {
      for (String[] r : records) {
        w.write(">" + r[0] + "\n");
        for (int i = 0; i < r[1].length(); i += 80) w.write(r[1], i, Math.min(80, r[1].length() - i));
        w.write("\n");
      }
    }
  }

  /** Runs the command; returns its result line's numbers: records, width, height, scale, records grouped. */
  long[] plot(Path source, Path query, Path tsv, String... more) {
    List<String> args = new ArrayList<>(List.of(more));
    args.addAll(List.of("--tsv", tsv.toString(), source.toString(), query.toString(), tmp.resolve("o.png").toString()));
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    assertEquals(0, DotPlot.run(args, new PrintStream(out, true, StandardCharsets.UTF_8), System.err));
    String line = out.toString(StandardCharsets.UTF_8);
    Matcher m = RESULT.matcher(line);
    assertTrue(m.matches(), line);
    long[] v = new long[5];
    for (int i = 0; i < 4; ++i) v[i] = Long.parseLong(m.group(i + 1));
    v[4] = m.group(6) == null ? 0 : Long.parseLong(m.group(6));
    return v;
  }

  @Test
  void queryAxisStaysBoundAndTheTsvKeepsEveryRecord() throws IOException {
    Path genome = DotPlotTest.data("Klebs_Kp1084.fa");
    List<String[]> contigs = cut(BruteForce.read(genome).get(0).bases(), 1084);
    assertTrue(contigs.size() > 1300 && contigs.size() < 1500, "contigs: " + contigs.size());
    Path query = tmp.resolve("fragmented.fa");
    write(query, contigs);
    long bases = 0;
    for (String[] c : contigs) bases += c[1].length();

    Path plain = tmp.resolve("plain.tsv"), laid = tmp.resolve("laid.tsv");
    long[] a = plot(genome, query, plain);
    long[] b = plot(genome, query, laid, "--layout");
    long scale = a[3], ownPixels = 0;
    for (String[] c : contigs) ownPixels += (c[1].length() + scale - 1) / scale;
    long basePixels = (bases + scale - 1) / scale;
    for (long[] r : List.of(a, b)) {
      assertEquals(contigs.size(), r[0]);
      assertTrue(r[1] >= 1199 && r[1] <= 1200, "source axis " + r[1]);
      assertTrue(r[2] * 4 <= basePixels * 5, "query axis of " + r[2] + " pixels for " + basePixels + " of bases");
      assertTrue(r[4] > 100, "grouped: " + r[4]);
    }
    assertTrue(ownPixels * 4 > basePixels * 5 * 1.3, "a record a band would take " + ownPixels + " pixels");
    assertEquals(a[4], b[4]);

    // Every contig has hits on the genome it was cut from, and keeps them in the TSV.
    List<String> lines = Files.readAllLines(plain);
    TreeSet<String> named = new TreeSet<>(), want = new TreeSet<>();
    for (String l : lines.subList(1, lines.size())) named.add(l.split("\t")[3]);
    for (String[] c : contigs) want.add(c[0]);
    assertEquals(want, named);
    assertEquals(lines, Files.readAllLines(laid));

    // The same contigs and one last record of unknown bases, long enough that nothing is grouped
    // (pad pixels more of bases and of records: 4 * (own + pad) <= 5 * (base + pad)): the same cells.
    int pad = (int) (scale * (4 * ownPixels - 5 * basePixels));
    List<String[]> padded = new ArrayList<>(contigs);
    padded.add(new String[] {"pad", "N".repeat(pad)});
    Path paddedFa = tmp.resolve("padded.fa"), paddedTsv = tmp.resolve("padded.tsv");
    write(paddedFa, padded);
    long[] c = plot(genome, paddedFa, paddedTsv, "--scale", "" + scale);
    assertEquals(0, c[4], "nothing grouped");
    assertEquals(ownPixels + pad / scale, c[2]);
    assertEquals(lines, Files.readAllLines(paddedTsv));
  }
}
