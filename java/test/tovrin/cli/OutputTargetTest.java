package tovrin.cli;

import static tovrin.testkit.Folders.readAll;
import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.Channels;
import java.nio.channels.ServerSocketChannel;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every kind of output target through the real command: what the target holds
 * afterwards, the exit status and the exact line, and no temporary file left
 * beside it. In-process runs (DotPlot.run) for files, links, FIFOs, sockets
 * and devices; bin/dotplot in a child process where the launcher's
 * descriptors matter (standard output, the log) and for signals.
 *
 * Devices are made with mknod in the test's own folder, never the machine's
 * /dev/null or /dev/full; full disks are small tmpfs mounts. Both need root:
 * without it those cases are skipped with a message.
 */
class OutputTargetTest {
  @org.junit.jupiter.api.io.TempDir Path dir;
  Path work, scratch;
  final List<Path> mounts = new ArrayList<>();
  /** What a FIFO's or socket's reader got. */
  CompletableFuture<byte[]> received;

  static final Path ROOT = Paths.get(System.getProperty("tovrin.root", "."));
  static final Path BUILD = Paths.get(System.getProperty("tovrin.classes", "build/java/classes")).getParent().getParent();
  static final String PLOT = "dotplot: 3 source x 3 query records, 23 x 16 pixels of 10 bases, written to ";
  static final byte[] OLD = "the previous file\n".getBytes(StandardCharsets.UTF_8);
  static final int S_IFMT = 0170000, S_IFCHR = 0020000, S_IFBLK = 0060000, S_IFIFO = 0010000, S_IFSOCK = 0140000,
      S_IFREG = 0100000;
  /** The picture and table of the fixture pair at scale 10, as a plain run writes them. */
  static byte[] picture, table;

  @BeforeEach
  void setUp() throws IOException {
    work = Files.createDirectories(dir.resolve("work"));
    scratch = Files.createDirectories(dir.resolve("scratch"));
    Files.copy(fixture("engine-src.fa"), work.resolve("src.fa"));
    Files.copy(fixture("engine-qry.fa"), work.resolve("q.fa"));
    if (picture != null) return;
    Outcome r = plot(work.resolve("ref.png").toString(), "--tsv", work.resolve("ref.tsv").toString());
    assertEquals(0, r.status(), r.err());
    picture = Files.readAllBytes(work.resolve("ref.png"));
    table = Files.readAllBytes(work.resolve("ref.tsv"));
    Files.delete(work.resolve("ref.png"));
    Files.delete(work.resolve("ref.tsv"));
  }

  @AfterEach
  void unmount() throws Exception {
    Collections.reverse(mounts);
    for (Path m : mounts)
      if (command("umount", m.toString()) != 0) command("umount", "-l", m.toString());
  }

  static Path fixture(String name) {
    return Paths.get(System.getProperty("tovrin.fixtures"), name);
  }

  record Outcome(int status, String out, String err) {}

  /** The command in this JVM on the fixture pair at scale 10, writing the picture to png. */
  Outcome plot(String png, String... more) {
    List<String> args = new ArrayList<>(List.of("--tmp", scratch.toString(), "--scale", "10"));
    args.addAll(List.of(more));
    args.addAll(List.of(work.resolve("src.fa").toString(), work.resolve("q.fa").toString(), png));
    ByteArrayOutputStream out = new ByteArrayOutputStream(), err = new ByteArrayOutputStream();
    int status = DotPlot.run(args, new PrintStream(out, true, StandardCharsets.UTF_8),
        new PrintStream(err, true, StandardCharsets.UTF_8));
    return new Outcome(status, out.toString(StandardCharsets.UTF_8), err.toString(StandardCharsets.UTF_8));
  }

  // ---- helpers that make targets

  static int command(String... cmd) throws Exception {
    Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
    p.getInputStream().readAllBytes();
    return p.waitFor(60, TimeUnit.SECONDS) ? p.exitValue() : -1;
  }

  /** A tmpfs of the given size at dir/name, unmounted after the test. */
  Path tmpfs(String name, String size) throws Exception {
    Path m = Files.createDirectories(dir.resolve(name));
    assumeTrue(command("mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", m.toString()) == 0,
        "skipped: cannot mount a small tmpfs here (needs root)");
    mounts.add(m);
    return m;
  }

  /** Mounts file from over file over (as containers mount single files), unmounted after the test. */
  Path bind(Path from, Path over) throws Exception {
    assumeTrue(command("mount", "--bind", from.toString(), over.toString()) == 0,
        "skipped: cannot bind-mount a file here (needs root)");
    mounts.add(over);
    return over;
  }

  /** Fills the file system of folder d to the last byte. */
  static void fill(Path d) throws IOException {
    byte[] block = new byte[4096];
    try (OutputStream o = Files.newOutputStream(d.resolve("filler"))) {
      while (true) o.write(block);
    } catch (IOException full) {
      assertTrue(String.valueOf(full.getMessage()).contains("No space left"), full.toString());
    }
  }

  Path mknod(String name, String type, int major, int minor) throws Exception {
    Path p = dir.resolve(name);
    assumeTrue(command("mknod", p.toString(), type, "" + major, "" + minor) == 0,
        "skipped: cannot make device files here (needs root)");
    return p;
  }

  static Path write(Path p, byte[] bytes) throws IOException {
    Files.createDirectories(p.getParent());
    return Files.write(p, bytes);
  }

  static int mode(Path p) throws IOException {
    return (Integer) Files.readAttributes(p, "unix:mode", java.nio.file.LinkOption.NOFOLLOW_LINKS).get("mode");
  }

  static Map<String, Object> owner(Path p) throws IOException {
    return Files.readAttributes(p, "unix:uid,gid,mode,ino,nlink");
  }

  static void assertType(int type, Path p) throws IOException {
    assertEquals(Integer.toOctalString(type), Integer.toOctalString(mode(p) & S_IFMT), p + " is still what it was");
  }

  static List<String> leftovers(Path folder) throws IOException {
    try (Stream<Path> s = Files.list(folder)) {
      return s.map(f -> f.getFileName().toString()).filter(n -> n.contains(".dotplot-")).toList();
    }
  }

  // ---- the table of targets

  interface Make {
    Path make(OutputTargetTest t) throws Exception;
  }

  interface Check {
    void check(OutputTargetTest t, Path target) throws Exception;
  }

  /** A target: how it is made, the status and error line ("%s": its path; "" when status 0), what it holds after. */
  record Target(String what, Make make, int status, String err, Check after) {
    @Override
    public String toString() { return what; }
  }

  static Stream<Target> targets() {
    return Stream.of(
        new Target("a new file in a new folder", t -> t.work.resolve("new/o.png"), 0, "",
            (t, p) -> assertArrayEquals(picture, Files.readAllBytes(p))),
        new Target("an existing file keeps its owner and mode", t -> {
          Path p = write(t.work.resolve("o.png"), OLD);
          Files.setAttribute(p, "unix:uid", 1234);
          Files.setAttribute(p, "unix:gid", 5678);
          Files.setAttribute(p, "unix:mode", 0640);
          return p;
        }, 0, "", (t, p) -> {
          assertArrayEquals(picture, Files.readAllBytes(p));
          Map<String, Object> a = owner(p);
          assertEquals(List.of(1234, 5678, S_IFREG | 0640), List.of(a.get("uid"), a.get("gid"), a.get("mode")));
        }),
        new Target("an existing file on a full disk survives", t -> {
          Path p = write(t.tmpfs("small", "64k").resolve("o.png"), OLD);
          fill(p.getParent());
          return p;
        }, 1, "dotplot: cannot write '%s': No space left on device", (t, p) -> assertArrayEquals(OLD, Files.readAllBytes(p))),
        new Target("a symbolic link stays a link to the new file", t -> {
          write(t.work.resolve("pics/real.png"), OLD);
          return Files.createSymbolicLink(t.work.resolve("link.png"), Paths.get("pics/real.png"));
        }, 0, "", (t, p) -> {
          assertEquals(Paths.get("pics/real.png"), Files.readSymbolicLink(p));
          assertArrayEquals(picture, Files.readAllBytes(t.work.resolve("pics/real.png")));
        }),
        new Target("a link to a link to no file yet makes the file", t -> {
          Files.createSymbolicLink(t.work.resolve("a.png"), Paths.get("b.png"));
          return Files.createSymbolicLink(t.work.resolve("link.png"), t.work.resolve("a.png"));
        }, 0, "", (t, p) -> {
          assertTrue(Files.isSymbolicLink(p) && Files.isSymbolicLink(t.work.resolve("a.png")));
          assertArrayEquals(picture, Files.readAllBytes(t.work.resolve("b.png")));
        }),
        new Target("a hard link is written in place", t -> {
          Path a = write(t.work.resolve("a.png"), OLD);
          return Files.createLink(t.work.resolve("b.png"), a);
        }, 0, "", (t, p) -> {
          assertArrayEquals(picture, Files.readAllBytes(t.work.resolve("a.png")));
          assertEquals(owner(t.work.resolve("a.png")), owner(p));
          assertEquals(2, owner(p).get("nlink"));
        }),
        new Target("a hard link on a full disk keeps its contents", t -> {
          Path a = write(t.tmpfs("small", "64k").resolve("a.png"), OLD);
          fill(a.getParent());
          return Files.createLink(a.resolveSibling("b.png"), a);
        }, 1, "dotplot: cannot write '%s': No space left on device", (t, p) -> {
          assertArrayEquals(OLD, Files.readAllBytes(p));
          assertEquals(owner(p.resolveSibling("a.png")), owner(p));
        }),
        new Target("a file mounted on its own, which no rename can replace", t -> t.bind(
            write(t.work.resolve("a.png"), OLD), write(t.work.resolve("b.png"), OLD)), 0, "",
            (t, p) -> assertArrayEquals(picture, Files.readAllBytes(t.work.resolve("a.png")))),
        new Target("a FIFO gets the picture and stays", t -> {
          Path p = t.dir.resolve("fifo");
          assertEquals(0, command("mkfifo", p.toString()));
          t.received = CompletableFuture.supplyAsync(() -> {
            try {
              return Files.readAllBytes(p);
            } catch (IOException ex) {
              throw new RuntimeException(ex);
            }
          });
          return p;
        }, 0, "", (t, p) -> {
          assertArrayEquals(picture, t.received.get(60, TimeUnit.SECONDS));
          assertType(S_IFIFO, p);
        }),
        new Target("a socket gets the picture and stays", t -> {
          Path p = t.dir.resolve("sock");
          ServerSocketChannel server = ServerSocketChannel.open(StandardProtocolFamily.UNIX);
          server.bind(UnixDomainSocketAddress.of(p));
          t.received = CompletableFuture.supplyAsync(() -> {
            try (server; SocketChannel c = server.accept()) {
              return Channels.newInputStream(c).readAllBytes();
            } catch (IOException ex) {
              throw new RuntimeException(ex);
            }
          });
          return p;
        }, 0, "", (t, p) -> {
          assertArrayEquals(picture, t.received.get(60, TimeUnit.SECONDS));
          assertType(S_IFSOCK, p);
        }),
        new Target("a null device", t -> t.mknod("null", "c", 1, 3), 0, "", (t, p) -> assertType(S_IFCHR, p)),
        new Target("a full device", t -> t.mknod("full", "c", 1, 7), 1,
            "dotplot: cannot write '%s': No space left on device (nothing was written)", (t, p) -> assertType(S_IFCHR, p)),
        // A major number for local use: no driver behind it, were it ever opened.
        new Target("a block device is refused", t -> t.mknod("disk", "b", 240, 0), 1,
            "dotplot: will not write '%s': it is a block device", (t, p) -> assertType(S_IFBLK, p)),
        new Target("a folder is refused", t -> Files.createDirectories(t.work.resolve("o.png")), 1,
            "dotplot: cannot write '%s': it is a folder", (t, p) -> assertTrue(Files.isDirectory(p))));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("targets")
  void everyKindOfTarget(Target c) throws Exception {
    Path p = c.make().make(this);
    Outcome r = plot(p.toString());
    String err = c.status() == 0 ? "" : String.format(c.err(), p) + "\n";
    String out = c.status() == 0 ? PLOT + p + "\n" : "";
    assertEquals(new Outcome(c.status(), out, err), r);
    c.after().check(this, p);
    assertEquals(List.of(), leftovers(p.getParent()));
    assertEquals(List.of(), leftovers(work));
    assertTrue(Files.list(scratch).findAny().isEmpty());
  }

  /** A full disk while the table is written is the table's failure; both previous files survive. */
  @Test
  void aFullDiskForTheTableKeepsBothPreviousFiles() throws Exception {
    Path small = tmpfs("small", "64k");
    Path tsv = write(small.resolve("t.tsv"), OLD), png = write(work.resolve("o.png"), OLD);
    fill(small);
    Outcome r = plot(png.toString(), "--tsv", tsv.toString());
    assertEquals(new Outcome(1, "", "dotplot: cannot write '" + tsv + "': No space left on device\n"), r);
    assertArrayEquals(OLD, Files.readAllBytes(tsv));
    assertArrayEquals(OLD, Files.readAllBytes(png));
    assertEquals(List.of(), leftovers(small));
    assertEquals(List.of(), leftovers(work));
  }

  /**
   * A FIFO whose reader leaves after 100 bytes of a table larger than a pipe
   * holds (a poly-A self-plot, a line per pixel): the line says how much got
   * there, which is neither nothing nor all, and the picture is not made.
   */
  @Test
  void aStreamCutShortSaysHowMuchGotThere() throws Exception {
    Path polyA = write(work.resolve("a.fa"), (">a\n" + "A".repeat(150) + "\n").getBytes(StandardCharsets.UTF_8));
    Path fifo = dir.resolve("fifo"), png = work.resolve("o.png");
    assertEquals(0, command("mkfifo", fifo.toString()));
    CompletableFuture<byte[]> reader = CompletableFuture.supplyAsync(() -> {
      try (java.io.InputStream in = Files.newInputStream(fifo)) {
        return in.readNBytes(100);
      } catch (IOException ex) {
        throw new RuntimeException(ex);
      }
    });
    List<String> args = List.of("--tmp", scratch.toString(), "--k", "8", "--step", "1", "--scale", "1",
        "--tsv", fifo.toString(), polyA.toString(), polyA.toString(), png.toString());
    ByteArrayOutputStream err = new ByteArrayOutputStream();
    int status = DotPlot.run(args, System.out, new PrintStream(err, true, StandardCharsets.UTF_8));
    assertEquals(100, reader.get(60, TimeUnit.SECONDS).length);
    String line = err.toString(StandardCharsets.UTF_8);
    assertEquals(1, status, line);
    assertTrue(line.matches("dotplot: cannot write '" + fifo + "': Broken pipe after [1-9][0-9]* bytes;"
        + " what it received is incomplete\n"), line);
    assertFalse(Files.exists(png));
    assertType(S_IFIFO, fifo);
  }

  // ---- through bin/dotplot

  record Run(int status, byte[] out, String err) {
    String text() { return new String(out, StandardCharsets.UTF_8); }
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
    return new Run(p.exitValue(), out, new String(err.get(), StandardCharsets.UTF_8));
  }

  Process start(String script) throws IOException {
    ProcessBuilder pb = new ProcessBuilder("bash", "-c", script).directory(work.toFile());
    pb.environment().put("TOVRIN_BUILD", BUILD.toString());
    pb.environment().put("D", ROOT.resolve("bin/dotplot").toString());
    pb.environment().put("T", scratch.toString());
    pb.environment().remove("TMPDIR");
    return pb.start();
  }


  /**
   * '-', /dev/stdout, /dev/fd/1 and /proc/self/fd/1 are the user's standard
   * output, kept by the launcher on a spare descriptor: the picture or table
   * arrives whole, and the result line goes to standard error. Standard output
   * takes one output, never with the engine's lines, and a full one is a
   * failure.
   */
  @Test
  void standardOutputTakesOneOutput() throws Exception {
    String base = "\"$D\" --tmp \"$T\" --scale 10 ";
    // Here standard output is the test's pipe, so each name resolves to a pipe and a
    // command that took one for a file would find no file to replace; the machine's
    // /dev/stdout must be the link it was.
    assertEquals("pipe\n", sh("test -p /dev/stdout && test -p /proc/self/fd/1 && echo pipe").text());
    for (String name : new String[] {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
      Run r = sh(base + "src.fa q.fa " + name);
      assertEquals(0, r.status(), name + ": " + r.err());
      assertArrayEquals(picture, r.out(), name);
      assertEquals(PLOT + "standard output\n", r.err(), name);
    }
    Run r = sh(base + "--tsv /dev/stdout src.fa q.fa o.png");
    assertEquals(new String(table, StandardCharsets.UTF_8), r.text());
    assertEquals(PLOT + "o.png, 10 cells to standard output\n", r.err());
    assertEquals(0, r.status());
    assertArrayEquals(picture, Files.readAllBytes(work.resolve("o.png")));
    Files.delete(work.resolve("o.png"));

    String full = mknod("full", "c", 1, 7).toString();
    String[][] failures = {
        {"--tsv - src.fa q.fa -", "2", "dotplot: standard output ('-') is given for two outputs; it can take only one"},
        {"--tsv /dev/stdout src.fa q.fa -", "2",
            "dotplot: standard output is given as '-' and as '/dev/stdout' for two outputs; it can take only one"},
        {"--verbose src.fa q.fa -", "2", "dotplot: will not write '-': standard output shows the engine's lines with --verbose"},
        {"src.fa q.fa - >" + full, "1", "dotplot: cannot write standard output: No space left on device (nothing was written)"},
        {"--help >" + full, "1", "dotplot: cannot write to standard output: No space left on device"},
    };
    for (String[] f : failures) {
      r = sh(base + f[0]);
      assertEquals(Integer.parseInt(f[1]), r.status(), f[0]);
      assertEquals(f[2] + "\n", r.err(), f[0]);
      assertEquals("", r.text(), f[0]);
    }
    // The picture is whole; the line saying so could not be written.
    r = sh(base + "src.fa q.fa o.png >" + full);
    assertEquals(1, r.status());
    assertEquals("dotplot: cannot write to standard output: No space left on device\n", r.err());
    assertArrayEquals(picture, Files.readAllBytes(work.resolve("o.png")));
    assertTrue(Files.isSymbolicLink(Paths.get("/dev/stdout")), "/dev/stdout is still a link");
  }

  /** The log must be no file of the command line, whether or not it exists yet; nothing is written then. */
  @Test
  void aLogThatIsAlsoAnOutputIsRefused() throws Exception {
    Files.createSymbolicLink(work.resolve("link.png"), Paths.get("made.png"));
    String[][] cases = {
        {"--log o.png src.fa q.fa o.png", "o.png", "o.png"},
        {"--log ./t.tsv --tsv t.tsv src.fa q.fa o.png", "./t.tsv", "t.tsv"},
        {"--tsv=t.tsv --log=t.tsv src.fa q.fa o.png", "t.tsv", "t.tsv"},
        {"--log made.png src.fa q.fa link.png", "made.png", "link.png"},
        {"--log q.fa src.fa q.fa o.png", "q.fa", "q.fa"},
    };
    for (String[] c : cases) {
      Run r = sh("\"$D\" --tmp \"$T\" --scale 10 " + c[0]);
      assertEquals(1, r.status(), c[0]);
      assertEquals("dotplot: will not write the log file '" + c[1] + "': it is also '" + c[2] + "' on the command line\n",
          r.err(), c[0]);
      for (String f : new String[] {"o.png", "t.tsv", "made.png"}) assertFalse(Files.exists(work.resolve(f)), c[0]);
      assertArrayEquals(Files.readAllBytes(fixture("engine-qry.fa")), Files.readAllBytes(work.resolve("q.fa")));
    }
  }

  /** The output folder removed while the run reads its query: one line naming the output, no trace. */
  @Test
  void aVanishedOutputFolderIsOneLine() throws Exception {
    Path fifo = work.resolve("qfifo");
    assertEquals(0, command("mkfifo", fifo.toString()));
    Process p = start("exec \"$D\" --tmp \"$T\" --scale 10 --tsv out/t.tsv src.fa qfifo out/o.png");
    // Open once the run reads it, after its outputs were checked.
    OutputStream query = CompletableFuture.supplyAsync(() -> {
      try {
        return Files.newOutputStream(fifo);
      } catch (IOException ex) {
        throw new RuntimeException(ex);
      }
    }).get(60, TimeUnit.SECONDS);
    assertTrue(Files.isDirectory(work.resolve("out")), "the check makes the folder");
    Files.delete(work.resolve("out"));
    query.write(Files.readAllBytes(work.resolve("q.fa")));
    query.close();
    assertTrue(p.waitFor(60, TimeUnit.SECONDS));
    assertEquals("dotplot: cannot write 'out/t.tsv': its folder no longer exists\n",
        new String(p.getErrorStream().readAllBytes(), StandardCharsets.UTF_8));
    assertEquals(1, p.exitValue());
    assertFalse(Files.exists(work.resolve("out")));
  }

  /**
   * Ctrl-C or SIGTERM while the outputs are written: the table is complete
   * under its temporary name while the picture waits for its FIFO's reader.
   * The previous table survives, and no temporary file is left.
   */
  @Test
  void stoppedWhileWritingLeavesThePreviousFiles() throws Exception {
    Path fifo = work.resolve("pic.fifo"), tsv = write(work.resolve("t.tsv"), OLD);
    assertEquals(0, command("mkfifo", fifo.toString()));
    for (String signal : new String[] {"INT", "TERM"}) {
      Process p = start("exec \"$D\" --tmp \"$T\" --scale 10 --tsv t.tsv src.fa q.fa pic.fifo");
      // The table's temporary file staying put (not the check's passing probe): the run waits.
      String seen = null;
      long since = System.nanoTime();
      for (int i = 0; i < 1200; ++i) {
        List<String> now = leftovers(work);
        String name = now.size() == 1 ? now.get(0) : null;
        if (name != null && name.equals(seen) && System.nanoTime() - since > 500_000_000L) break;
        if (name == null || !name.equals(seen)) {
          seen = name;
          since = System.nanoTime();
        }
        Thread.sleep(50);
      }
      assertNotNull(seen, signal + ": the table's temporary file while the run waits");
      assertTrue(seen.startsWith(".t.tsv.dotplot-"), seen);
      assertEquals(0, command("kill", "-" + signal, "" + p.pid()));
      assertTrue(p.waitFor(60, TimeUnit.SECONDS), signal);
      String err = new String(p.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
      assertFalse(err.contains("Exception") || err.contains("\tat "), err);
      assertNotEquals(0, p.exitValue());
      assertArrayEquals(OLD, Files.readAllBytes(tsv), signal);
      assertEquals(List.of(), leftovers(work), signal);
      assertTrue(Files.list(scratch).findAny().isEmpty(), signal);
      assertType(S_IFIFO, fifo);
    }
  }

  /**
   * A user who cannot write the folder, or cannot give a file its owner back,
   * gets the file written in place: its owner and links stay.
   */
  @Test
  void withoutRightsToRenameTheFileIsWrittenInPlace() throws Exception {
    assumeTrue(command("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "true") == 0,
        "skipped: cannot run a command as another user here (needs root and setpriv)");
    Files.setAttribute(dir, "unix:mode", 0755);
    Files.setAttribute(scratch, "unix:mode", 01777);
    // A folder of root's holding a file of the user's; a folder of the user's holding a file of root's.
    Path locked = write(work.resolve("locked/o.png"), OLD);
    Files.setAttribute(locked, "unix:uid", 65534);
    Path given = write(work.resolve("given/o.png"), OLD);
    Files.setAttribute(given.getParent(), "unix:uid", 65534);
    Files.setAttribute(given, "unix:mode", 0666);
    for (Path p : new Path[] {locked, given}) {
      Map<String, Object> before = owner(p);
      String rel = work.relativize(p).toString();
      Run r = sh("setpriv --reuid=65534 --regid=65534 --clear-groups \"$D\" --tmp \"$T\" --scale 10 src.fa q.fa " + rel);
      assertEquals(0, r.status(), r.err());
      assertEquals(PLOT + rel + "\n", r.text());
      assertArrayEquals(picture, Files.readAllBytes(p));
      assertEquals(before, owner(p), rel + ": the same file, owner and mode");
      assertEquals(List.of(), leftovers(p.getParent()));
    }
  }
}
