package tovrin.cli;

import static tovrin.testkit.Folders.list;
import static tovrin.testkit.Folders.readAll;
import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.zip.GZIPOutputStream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import tovrin.input.TempDir;

/**
 * The command as users run it: bin/dotplot started by bash in a child process,
 * its standard output and standard error captured apart and compared with the
 * exact texts. Inputs are the small engine fixtures in the forms users have
 * them; every run gets its own --tmp folder, which must be empty afterwards.
 */
class LauncherTest {
  @org.junit.jupiter.api.io.TempDir Path dir;
  Path work, scratch;
  static final Path ROOT = Paths.get(System.getProperty("tovrin.root", "."));
  static final Path BUILD = Paths.get(System.getProperty("tovrin.classes", "build/java/classes")).getParent().getParent();
  static final String RESULT = "dotplot: 3 source x 3 query records, 23 x 16 pixels of 10 bases, written to o.png, 10 cells to t.tsv\n";

  record Run(int status, String out, String err) {
    int lines() {
      return (out + err).isEmpty() ? 0 : (out + err).split("\n", -1).length - 2 + (out.isEmpty() || err.isEmpty() ? 1 : 2);
    }
  }

  @BeforeEach
  void setUp() throws IOException {
    work = Files.createDirectories(dir.resolve("work"));
    scratch = Files.createDirectories(dir.resolve("scratch"));
    Files.copy(fixture("engine-src.fa"), work.resolve("src.fa"));
    Files.copy(fixture("engine-qry.fa"), work.resolve("q.fa"));
  }

  static Path fixture(String name) {
    return Paths.get(System.getProperty("tovrin.fixtures"), name);
  }

  /** Runs script with bash in the work folder; $D is the launcher, $T the scratch folder. */
  Run sh(String script) throws Exception {
    Process p = start(script);
    CompletableFuture<byte[]> err = CompletableFuture.supplyAsync(() -> readAll(p.getErrorStream()));
    byte[] out = p.getInputStream().readAllBytes();
    if (!p.waitFor(120, TimeUnit.SECONDS)) {
      p.destroyForcibly();
      fail("did not finish: " + script);
    }
    return new Run(p.exitValue(), new String(out, StandardCharsets.UTF_8),
        new String(err.get(), StandardCharsets.UTF_8));
  }

  Process start(String script) throws IOException {
    ProcessBuilder pb = new ProcessBuilder("bash", "-c", script).directory(work.toFile());
    pb.environment().put("TOVRIN_BUILD", BUILD.toString());
    pb.environment().put("D", ROOT.resolve("bin/dotplot").toString());
    pb.environment().put("T", scratch.toString());
    pb.environment().remove("TMPDIR");
    return pb.start();
  }



  static byte[] gzip(byte[] data) throws IOException {
    ByteArrayOutputStream b = new ByteArrayOutputStream();
    try (GZIPOutputStream z = new GZIPOutputStream(b)) {
      z.write(data);
    }
    return b.toByteArray();
  }

  /** A quiet default run: the one result line, nothing else, on a pipe and on a file shared with the shell. */
  @Test
  void defaultRunPrintsOnlyTheResultLine() throws Exception {
    Run r = sh("\"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png");
    assertEquals(new Run(0, RESULT, ""), r);
    assertTrue(r.lines() <= 5);
    assertEquals(List.of(), list(scratch));

    // Standard output sent to a file by the shell: the command's line must not be
    // overwritten by what the shell writes next to the same file.
    r = sh("{ echo before; \"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png; echo after; } > all.txt");
    assertEquals(new Run(0, "", ""), r);
    assertEquals("before\n" + RESULT + "after\n", Files.readString(work.resolve("all.txt")));

    // Without --tmp the copies go to $TMPDIR, as on clusters with a scratch disk.
    r = sh("TMPDIR=\"$T/none\" \"$D\" --scale 10 src.fa q.fa o.png");
    assertEquals(new Run(1, "", "dotplot: temporary folder '" + scratch + "/none' does not exist"
        + " (choose another with --tmp DIR)\n"), r);
  }

  /** The engine's own lines: gone by default, kept with --log, shown with --verbose. */
  @Test
  void engineLinesGoToTheLogOrPassThroughWithVerbose() throws Exception {
    String engine = "Query.size=70\ndone.\n";
    Run r = sh("\"$D\" --tmp \"$T\" --log logs/engine.log --scale 10 --tsv t.tsv src.fa q.fa o.png");
    assertEquals(1, r.status(), "the log's folder does not exist");
    assertEquals("dotplot: cannot write the log file 'logs/engine.log'\n", r.err());
    r = sh("\"$D\" --tmp \"$T\" --log engine.log --scale 10 --tsv t.tsv src.fa q.fa o.png");
    assertEquals(new Run(0, RESULT, ""), r);
    String log = Files.readString(work.resolve("engine.log"));
    assertTrue(log.contains(engine), log);
    assertFalse(log.contains("dotplot:"), log);

    // With the plan first, in one line.
    r = sh("\"$D\" --tmp \"$T\" --verbose --memory 2G --threads 3 --scale 10 --tsv t.tsv src.fa q.fa o.png");
    assertEquals(0, r.status());
    assertEquals("", r.err());
    assertTrue(r.out().startsWith("dotplot: plan: 230 source bases in 1 part, each compared with 3 query records;"
        + " 3 threads, 1 part in memory at once (about 49M each) within --memory 2G (Java about 129M)\n"), r.out());
    assertTrue(r.out().contains(engine), r.out());
    assertTrue(r.out().endsWith("done.\n" + RESULT) || r.out().endsWith(RESULT), r.out());
    assertTrue(r.out().indexOf(engine) < r.out().indexOf(RESULT), r.out());

    r = sh("\"$D\" --verbose --log x.log src.fa q.fa o.png");
    assertEquals(new Run(2, "", "dotplot: options --verbose and --log exclude each other: --verbose shows the"
        + " engine's lines, --log FILE keeps them in FILE (see dotplot --help)\n"), r);
    assertFalse(Files.exists(work.resolve("x.log")));
  }

  /**
   * --memory sets Java's heap to a quarter of the budget (a Java that lists its
   * arguments stands in for the real one); TOVRIN_JAVA_OPTIONS comes after, so its
   * -Xmx wins; a size the launcher cannot read sets nothing, for Java to refuse.
   */
  @Test
  void memoryBudgetSetsTheHeapUnlessJavaOptionsDo() throws Exception {
    Path fake = work.resolve("java-args");
    Files.writeString(fake, "#!/bin/sh\nfor a in \"$@\"; do case $a in -Xmx*) echo \"$a\" >&2;; esac; done\n");
    fake.toFile().setExecutable(true);
    String run = "TOVRIN_JAVA=./java-args \"$D\" ";
    assertEquals(new Run(0, "", "-Xmx200m\n"), sh(run + "--memory 800M src.fa q.fa o.png"));
    assertEquals(new Run(0, "", "-Xmx384m\n"), sh(run + "--memory=1.5g src.fa q.fa o.png"));
    assertEquals(new Run(0, "", "-Xmx200m\n-Xmx50m\n"),
        sh("TOVRIN_JAVA_OPTIONS=-Xmx50m " + run + "--memory 800M src.fa q.fa o.png"));
    assertEquals(new Run(0, "", ""), sh(run + "--memory lots src.fa q.fa o.png"));
    // By default three sixteenths of the machine: a quarter of three quarters.
    long kb = 0;
    for (String l : Files.readAllLines(Paths.get("/proc/meminfo")))
      if (l.startsWith("MemTotal:")) kb = Long.parseLong(l.replaceAll("[^0-9]", ""));
    String heap = sh(run + "src.fa q.fa o.png").err();
    long mib = Long.parseLong(heap.replaceAll("[^0-9]", ""));
    assertTrue(mib <= kb / 1024 * 3 / 16 && mib >= 32, heap);
  }

  /** On a terminal a progress line on standard error, rewritten in place and cleared before the result. */
  @Test
  void progressLineOnlyOnATerminal() throws Exception {
    // script(1) gives the command a pseudo-terminal for all three streams.
    String cmd = "'\"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png' /dev/null";
    Run r = sh("TERM=xterm script -qec " + cmd);
    assertEquals(0, r.status(), r.err());
    String shown = r.out().replace("\r\n", "\n");
    assertTrue(shown.startsWith("\rreading src.fa\033[K"), shown);
    assertTrue(shown.endsWith("\r\033[K" + RESULT), shown);
    assertFalse(shown.contains("Compare query"), shown);
    // A terminal that cannot clear a line gets no progress line.
    r = sh("TERM=dumb script -qec " + cmd);
    assertEquals(new Run(0, RESULT.replace("\n", "\r\n"), ""), r);
  }

  /** The same inputs in every form users have them give the same plot, each read once. */
  @Test
  void everyFormOfAnInputGivesTheSamePlot() throws Exception {
    byte[] q = Files.readAllBytes(work.resolve("q.fa"));
    Files.write(work.resolve("qgz.fa"), gzip(q));  // gzip under a plain name: told by its bytes
    Files.write(work.resolve("srcgz"), gzip(Files.readAllBytes(work.resolve("src.fa"))));
    // Three gzip members cut at arbitrary bytes, as bgzip and `cat a.gz b.gz` make them.
    int a = q.length / 3, b = 2 * q.length / 3 + 7;
    Files.write(work.resolve("m1"), gzip(java.util.Arrays.copyOfRange(q, 0, a)));
    Files.write(work.resolve("m2"), gzip(java.util.Arrays.copyOfRange(q, a, b)));
    Files.write(work.resolve("m3"), gzip(java.util.Arrays.copyOfRange(q, b, q.length)));
    // Windows line ends, lower case, blanks, and a whole record on one line.
    StringBuilder messy = new StringBuilder();
    boolean joined = false;
    for (String line : Files.readString(work.resolve("q.fa")).split("\n")) {
      if (line.startsWith(">")) {
        messy.append(joined ? "\r\n" : "").append(line).append("\r\n");
        joined = false;
      } else {
        messy.append(line.toLowerCase().replace("a", "a ").replace("g", "\tg"));
        joined = true;
      }
    }
    Files.writeString(work.resolve("messy.fa"), messy + "\r\n");

    String base = "\"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv ";
    Run plain = sh(base + "src.fa q.fa o.png");
    assertEquals(new Run(0, RESULT, ""), plain);
    String want = Files.readString(work.resolve("t.tsv"));
    String[][] forms = {
        {"gzip file", base + "src.fa qgz.fa o.png"},
        {"pipe", base + "src.fa <(cat q.fa) o.png"},
        {"gzip pipe", base + "src.fa <(cat qgz.fa) o.png"},
        {"gzip pipes for both", base + "<(cat srcgz) <(cat qgz.fa) o.png"},
        {"standard input as -", "cat qgz.fa | " + base + "src.fa - o.png"},
        {"/dev/stdin", base + "src.fa /dev/stdin o.png < q.fa"},
        {"gzip members on a slow pipe", base + "src.fa <(cat m1; sleep 1; cat m2; sleep 1; cat m3) o.png"},
        {"CR LF, lower case, blanks", base + "src.fa messy.fa o.png"},
    };
    for (String[] f : forms) {
      Files.delete(work.resolve("t.tsv"));
      Run r = sh(f[1]);
      assertEquals(new Run(0, RESULT, ""), r, f[0]);
      assertEquals(want, Files.readString(work.resolve("t.tsv")), f[0]);
      assertEquals(List.of(), list(scratch), f[0]);
    }
  }

  /** Every input the command cannot use: one line naming it, its status, no trace, nothing left behind. */
  @Test
  void refusedInputsSayWhyInOneLine() throws Exception {
    Files.writeString(work.resolve("reads.fq"), "@r1\nACGTACGT\n+\nIIIIIIII\n");
    Files.writeString(work.resolve("tricky.fq"), "@r1\nACGTACGT\n+\n>>>>>>>>\n@r2\nACGT\n+\n>III\n");
    Files.writeString(work.resolve("empty.fa"), "");
    Files.writeString(work.resolve("names.fa"), ">a\n>b\r\n\n");
    Files.writeString(work.resolve("one.fa"), ">a only\n");
    Files.writeString(work.resolve("prot.fa"), ">sp|P04637 p53\nMEEPQSDPSVEPPLSQETFSDLWKLLPENNVLSPLPSQAMDDLMLSPDDIEQWFTEDPGP\n");
    Files.write(work.resolve("prot.gz"), gzip(Files.readAllBytes(work.resolve("prot.fa"))));
    byte[] z = gzip(Files.readAllBytes(work.resolve("q.fa")));
    Files.write(work.resolve("cut.gz"), java.util.Arrays.copyOf(z, z.length / 2));
    Files.write(work.resolve("q.xz"), new byte[] {(byte) 0xfd, '7', 'z', 'X', 'Z', 0, 1, 2});
    Files.writeString(work.resolve("notes.txt"), "my sequences\n>a\nACGT\n");
    Files.createDirectories(work.resolve("folder"));
    Files.writeString(work.resolve("blocker"), "x");
    String[][] cases = {
        {"missing.fa o.png", "1", "dotplot: cannot read 'missing.fa': no such file"},
        {"folder o.png", "1", "dotplot: cannot read 'folder': it is a folder"},
        {"reads.fq o.png", "1", "dotplot: 'reads.fq' is FASTQ (reads with qualities); give the reads as FASTA"},
        {"tricky.fq o.png", "1", "dotplot: 'tricky.fq' is FASTQ (reads with qualities); give the reads as FASTA"},
        {"<(gzip -c tricky.fq) o.png", "1", "dotplot: '/dev/fd/63' is FASTQ (reads with qualities); give the reads as FASTA"},
        {"empty.fa o.png", "1", "dotplot: 'empty.fa' is empty"},
        {"names.fa o.png", "1", "dotplot: 'names.fa' holds no bases: all its 2 records are empty"},
        {"one.fa o.png", "1", "dotplot: 'one.fa' holds no bases: its one record is empty"},
        {"prot.fa o.png", "1", "dotplot: 'prot.fa' looks like protein: 32 of its 60 letters are not nucleotide codes"
            + " (ACGTURYSWKMBDHVN)"},
        {"prot.gz o.png", "1", "dotplot: 'prot.gz' looks like protein: 32 of its 60 letters are not nucleotide codes"
            + " (ACGTURYSWKMBDHVN)"},
        {"cut.gz o.png", "1", "dotplot: cannot read 'cut.gz': its gzip data ends early (a cut file?)"},
        {"q.xz o.png", "1", "dotplot: cannot read 'q.xz': it is compressed with xz; give it uncompressed or"
            + " gzip-compressed"},
        {"notes.txt o.png", "1", "dotplot: 'notes.txt' is not FASTA: line 1 comes before the first '>' header line"},
        // Outputs are checked before any input is read.
        {"missing.fa o.png --tsv blocker/t.tsv", "1",
            "dotplot: cannot write 'blocker/t.tsv': cannot make its folder (a file of that name is in the way)"},
        {"missing.fa folder", "1", "dotplot: cannot write 'folder': it is a folder"},
        {"q.fa src.fa", "1", "dotplot: will not write 'src.fa': it is also 'src.fa' on the command line"},
        {"q.fa ./o.png --tsv o.png", "1", "dotplot: will not write 'o.png': it is also './o.png' on the command line"},
        {"q.fa o.png --log q.fa", "1", "dotplot: will not write the log file 'q.fa': it is also 'q.fa' on the"
            + " command line"},
        {"q.fa o.png --tmp nowhere", "1", "dotplot: temporary folder 'nowhere' does not exist"},
        {"q.fa o.png --scale 0", "2", "dotplot: option --scale needs a whole number of bases per pixel from 1 to"
            + " 2147483647, got '0'; without --scale the plot is about 1200 pixels wide (see dotplot --help)"},
    };
    byte[] src = Files.readAllBytes(work.resolve("src.fa")), q = Files.readAllBytes(work.resolve("q.fa"));
    for (String[] c : cases) {
      Run r = sh("\"$D\" --tmp \"$T\" src.fa " + c[0]);
      assertEquals(new Run(Integer.parseInt(c[1]), "", c[2] + "\n"), r, c[0]);
      assertEquals(List.of(), list(scratch), c[0]);
      assertFalse(Files.exists(work.resolve("o.png")), c[0]);
      assertArrayEquals(src, Files.readAllBytes(work.resolve("src.fa")), c[0]);
      assertArrayEquals(q, Files.readAllBytes(work.resolve("q.fa")), c[0]);
    }
    assertEquals(new Run(2, "", "dotplot: standard input ('-') is given twice; it can be read only once\n"),
        sh("\"$D\" --tmp \"$T\" - - o.png < q.fa"));
    assertEquals(List.of(), list(scratch));
  }

  /**
   * Inputs that cannot be read soundly, each run through the command: one
   * stream named twice (which used to hang, or to read as empty), duplicate
   * record names, a region given twice or overlapping another, a gzip bomb
   * against a small temporary folder, names outside ASCII under LC_ALL=C.
   * Each ends with one line and its status, leaves nothing behind and never
   * touches the inputs.
   */
  @Test
  void inputsThatCannotBeReadSoundlyAreRefused() throws Exception {
    assertEquals(0, new ProcessBuilder("mkfifo", work.resolve("p").toString()).start().waitFor());
    Files.writeString(work.resolve("dup.fa"), ">a one\nACGTACGTAC\n>b\nACGT\n>a two\nACGT\n");
    Files.copy(work.resolve("src.fa"), work.resolve("\u00e9t\u00e9.fa"));
    // A gzip file of 60 kB that expands to 60 MB, against a temporary folder of 16 MB.
    byte[] line = ("ACGT".repeat(15) + "\n").getBytes(StandardCharsets.US_ASCII);
    ByteArrayOutputStream b = new ByteArrayOutputStream();
    try (GZIPOutputStream z = new GZIPOutputStream(b)) {
      z.write(">bomb\n".getBytes(StandardCharsets.US_ASCII));
      for (int i = 0; i < 1_000_000; ++i) z.write(line);
    }
    Files.write(work.resolve("bomb.gz"), b.toByteArray());
    Path small = Files.createDirectories(dir.resolve("small"));
    boolean mounted = new ProcessBuilder("mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs", small.toString())
        .redirectErrorStream(true).start().waitFor() == 0;
    String stream = "; it can be read only once\n";
    String result = "dotplot: 3 source x 3 query records, 23 x 16 pixels of 10 bases, written to ";
    String[][] cases = {
        {"the same FIFO twice", "\"$D\" --tmp \"$T\" p p o.png", "2", "", "dotplot: 'p' and 'p' are the same pipe" + stream},
        {"the same FIFO by two names", "\"$D\" --tmp \"$T\" p ./p o.png", "2", "",
            "dotplot: 'p' and './p' are the same pipe" + stream},
        {"the same device twice", "\"$D\" --tmp \"$T\" /dev/zero /dev/zero o.png", "2", "",
            "dotplot: '/dev/zero' and '/dev/zero' are the same device" + stream},
        {"- and /dev/stdin", "\"$D\" --tmp \"$T\" - /dev/stdin o.png < q.fa", "2", "",
            "dotplot: '-' and '/dev/stdin' are both standard input" + stream},
        {"/dev/fd/0 and - from a pipe", "cat q.fa | \"$D\" --tmp \"$T\" /dev/fd/0 - o.png", "2", "",
            "dotplot: '/dev/fd/0' and '-' are both standard input" + stream},
        {"one pipe by two names", "exec 3< <(cat q.fa); \"$D\" --tmp \"$T\" /dev/fd/3 /proc/self/fd/3 o.png", "2", "",
            "dotplot: '/dev/fd/3' and '/proc/self/fd/3' are the same pipe" + stream},
        {"duplicate names", "\"$D\" --tmp \"$T\" src.fa dup.fa o.png", "1", "", "dotplot: 'dup.fa' has two records"
            + " named 'a': records 1 and 3; names must differ, as regions and the TSV tell records by name\n"},
        {"a region twice", "\"$D\" --tmp \"$T\" --source-region s2 --source-region s2 src.fa q.fa o.png", "2", "",
            "dotplot: source region 's2' is given twice\n"},
        {"overlapping regions", "\"$D\" --tmp \"$T\" --query-region q1:1-50 --query-region q2 --query-region"
            + " q1:41-60 src.fa q.fa o.png", "2", "",
            "dotplot: query regions 'q1:1-50' and 'q1:41-60' overlap; each stretch may be plotted once\n"},
        {"a record and a stretch of it", "\"$D\" --tmp \"$T\" --source-region s1:100-120 --source-region s1"
            + " src.fa q.fa o.png", "2", "", "dotplot: source regions 's1:100-120' and 's1' overlap; each stretch may be"
            + " plotted once\n"},
        {"a gzip bomb against a small temporary folder", "\"$D\" --tmp " + small + " src.fa bomb.gz o.png", "1", "",
            "dotplot: stopped copying 'bomb.gz': the temporary folder '" + small + "' is nearly full: going on would"
            + " leave less than the 1.7 MB kept free on its file system (a tenth of its size, at most 1 GB); choose a"
            + " folder with more room with --tmp DIR\n"},
        {"a name outside ASCII under LC_ALL=C", "LC_ALL=C \"$D\" --tmp \"$T\" --scale 10 \u00e9t\u00e9.fa q.fa"
            + " \u00f6.png", "0", result + "\u00f6.png\n", ""},
        {"the same with no locale set", "unset LANG LC_ALL LC_CTYPE; \"$D\" --tmp \"$T\" --scale 10 \u00e9t\u00e9.fa"
            + " q.fa \u00f6.png", "0", result + "\u00f6.png\n", ""},
        {"a name that is not UTF-8", "cp src.fa $'caf\\xe9.fa'; LC_ALL=C \"$D\" --tmp \"$T\" $'caf\\xe9.fa' q.fa o.png",
            "1", "", "dotplot: 'caf\\xE9.fa' is not valid UTF-8, so Java cannot name a file by it; rename it (an input"
            + " can also come as standard input, '-')\n"},
    };
    byte[] src = Files.readAllBytes(work.resolve("src.fa")), q = Files.readAllBytes(work.resolve("q.fa"));
    try {
      for (String[] c : cases) {
        if (c[1].contains(small.toString()) && !mounted) continue;
        assertEquals(new Run(Integer.parseInt(c[2]), c[3], c[4]), sh(c[1]), c[0]);
        assertEquals(List.of(), list(scratch), c[0]);
        assertEquals(List.of(), list(small), c[0]);
        assertFalse(Files.exists(work.resolve("o.png")), c[0]);
        Files.deleteIfExists(work.resolve("\u00f6.png"));
        assertArrayEquals(src, Files.readAllBytes(work.resolve("src.fa")), c[0]);
        assertArrayEquals(q, Files.readAllBytes(work.resolve("q.fa")), c[0]);
      }
    } finally {
      if (mounted) new ProcessBuilder("umount", small.toString()).start().waitFor();
    }
    assumeTrue(mounted, "no tmpfs could be mounted (not root?): the gzip bomb row did not run");
  }

  /** Out of memory, the one failure no check foresees, is still one line; so is a crash of the JVM. */
  @Test
  void outOfMemoryIsOneLine() throws Exception {
    Path big = work.resolve("big.fa");
    java.util.Random rnd = new java.util.Random(7);
    StringBuilder b = new StringBuilder(">big\n");
    for (int i = 0; i < 600_000; ++i) b.append("ACGT".charAt(rnd.nextInt(4)));
    Files.writeString(big, b.append('\n'));
    // An 8001 x 8001 grid of counts does not fit in 24 MB.
    Run r = sh("TOVRIN_JAVA_OPTIONS=-Xmx24m \"$D\" --tmp \"$T\" --scale 75 big.fa big.fa o.png");
    assertEquals(new Run(1, "", "dotplot: out of memory; choose a larger --scale, or give Java more memory"
        + " (TOVRIN_JAVA_OPTIONS=-Xmx16g bin/dotplot ...)\n"), r);
    assertEquals(List.of(), list(scratch));

    // A crash of the JVM itself (forced here) is one line naming its report; the
    // folder it could not remove goes with the next run.
    r = sh("ulimit -c 0; TMPDIR=\"$T\" TOVRIN_JAVA_OPTIONS='-Xmx24m -XX:+CrashOnOutOfMemoryError' \"$D\" --scale 75"
        + " big.fa big.fa o.png");
    assertEquals(134, r.status());
    assertEquals("", r.out());
    java.util.regex.Matcher m = java.util.regex.Pattern.compile(
        "dotplot: the Java VM crashed, its report is in (" + scratch + "/dotplot-crash-[0-9]+\\.log)\n").matcher(r.err());
    assertTrue(m.matches(), r.err());
    Path report = Paths.get(m.group(1));
    assertTrue(Files.isRegularFile(report));
    Files.delete(report);
    assertEquals(1, list(scratch).size());
    assertEquals(new Run(0, RESULT, ""), sh("\"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png"));
    assertEquals(List.of(), list(scratch));
  }

  /** A link to the launcher, through a relative link to a link, runs the checkout it points into. */
  @Test
  void launcherWorksThroughSymbolicLinks() throws Exception {
    Path bin = Files.createDirectories(dir.resolve("home/bin"));
    Files.createSymbolicLink(bin.resolve("dp1"), ROOT.resolve("bin/dotplot"));
    Files.createSymbolicLink(bin.resolve("dotplot"), Paths.get("dp1"));
    Run r = sh("PATH=\"" + bin + ":$PATH\" dotplot --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png");
    assertEquals(new Run(0, RESULT, ""), r);
  }

  /**
   * Runs that end without finishing: Ctrl-C and SIGTERM remove the folder at
   * once; after SIGKILL the next run removes it, while it leaves a live run's
   * folder alone.
   */
  @Test
  void interruptedRunsLeaveNoTemporaryFiles() throws Exception {
    Path fifo = work.resolve("fifo");
    assertEquals(0, new ProcessBuilder("mkfifo", fifo.toString()).start().waitFor());
    for (String signal : new String[] {"INT", "TERM", "KILL"}) {
      // The run blocks reading a pipe that gets half a file and stays open.
      Process p = start("exec \"$D\" --tmp \"$T\" --scale 10 src.fa fifo o.png");
      OutputStream w = CompletableFuture.supplyAsync(() -> {
        try {
          return Files.newOutputStream(fifo);
        } catch (IOException ex) {
          throw new RuntimeException(ex);
        }
      }).get(60, TimeUnit.SECONDS);
      w.write(">half\nACGTACGT\n".getBytes(StandardCharsets.UTF_8));
      w.flush();
      Path folder = waitForCopies(2);
      assertEquals(0, new ProcessBuilder("kill", "-" + signal, "" + p.pid()).start().waitFor());
      assertTrue(p.waitFor(60, TimeUnit.SECONDS), signal);
      w.close();
      String err = new String(p.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
      assertFalse(err.contains("Exception") || err.contains("\tat "), err);
      if (!signal.equals("KILL")) {
        assertEquals(List.of(), list(scratch), signal);
        continue;
      }
      assertEquals(List.of(folder), list(scratch), "nothing can clean up after SIGKILL");

      // A live run's folder stays while another run starts and ends beside it.
      Process live = start("exec \"$D\" --tmp \"$T\" --scale 10 src.fa fifo o.png");
      OutputStream w2 = CompletableFuture.supplyAsync(() -> {
        try {
          return Files.newOutputStream(fifo);
        } catch (IOException ex) {
          throw new RuntimeException(ex);
        }
      }).get(60, TimeUnit.SECONDS);
      assertEquals(new Run(0, RESULT, ""), sh("\"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png"));
      List<Path> left = list(scratch);
      assertEquals(1, left.size(), "the abandoned folder went, the live one stayed: " + left);
      assertNotEquals(folder, left.get(0));
      w2.write(Files.readAllBytes(work.resolve("q.fa")));
      w2.close();
      assertTrue(live.waitFor(60, TimeUnit.SECONDS));
      assertEquals(0, live.exitValue(), new String(live.getErrorStream().readAllBytes(), StandardCharsets.UTF_8));
      assertEquals(List.of(), list(scratch));
    }
  }

  /** Two folders in one JVM: making the second leaves the first locked against the sweep of another run. */
  @Test
  void aSecondFolderKeepsTheFirstLocked() throws Exception {
    try (TempDir first = TempDir.create(scratch.toString()); TempDir second = TempDir.create(scratch.toString())) {
      assertEquals(new Run(0, RESULT, ""), sh("\"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa o.png"));
      assertTrue(Files.isDirectory(first.path()));
      assertTrue(Files.isDirectory(second.path()));
    }
    assertEquals(List.of(), list(scratch));
  }

  /** Waits until the one temporary folder holds n files (its marker and the copies begun); returns it. */
  Path waitForCopies(int n) throws Exception {
    for (int i = 0; i < 600; ++i) {
      List<Path> folders = list(scratch);
      if (folders.size() == 1 && list(folders.get(0)).size() >= n) return folders.get(0);
      Thread.sleep(100);
    }
    fail("no temporary folder with " + n + " files in " + scratch + ": " + list(scratch));
    return null;
  }
}
