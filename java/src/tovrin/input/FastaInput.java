package tovrin.input;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.EOFException;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.zip.GZIPInputStream;
import java.util.zip.ZipException;

/**
 * One FASTA input as users have it, read exactly once: a plain file, a gzip
 * file (known by its first bytes, whatever its name), a pipe, process
 * substitution or standard input ("-"). While reading, the input is checked and
 * copied into a temporary folder in the one form the engine reads safely:
 * "\n" line ends, each header on one line, at most 60 bases a line, white space,
 * carriage returns and other non-letters dropped. A C G T U and N keep their
 * case; every other letter becomes N, because the engine would otherwise take
 * some ambiguity codes (R, S, W, B, D, V) for real bases (see docs/compatibility.md).
 * Refused with one line: a missing or unreadable file, FASTQ, text that is not
 * FASTA, a file with no base at all, protein (more than a tenth of the letters
 * outside the nucleotide codes ACGTURYSWKMBDHVN), two records of the same name
 * (regions and the TSV tell records by name), a header line over MAX_HEADER
 * bytes, and more bases than the InputLimits allow, as soon as the copy
 * passes them. Headers are kept whole; the engine never sees them (the files
 * it reads are written with names of their own, see RecordFiles).
 */
public final class FastaInput {
  /** Bases on every line of a record in the copy but its last (where a base can be sought directly). */
  public static final int LINE = 60;
  /**
   * Longest header line taken, in bytes: far beyond any name and description
   * in use, and a bound on the memory one header line can take.
   */
  static final int MAX_HEADER = 1 << 20;
  /** Shortest run of N (or n) kept in Record.gaps: an unsequenced gap rather than a few unknown bases. */
  public static final int MIN_GAP = 10;

  /** One record of the copy. */
  public static final class Record {
    /** First word of the header; "" if the header has none. */
    public final String name;
    /** The whole header line without '>' (carriage returns removed). */
    public final String header;
    /** Bases in the record; 0 for a record with none. */
    public final long length;
    /** Byte offset of the record's '>' in the copy. */
    public final long offset;
    /** Runs of unknown bases (N) long enough to be drawn as gaps: start, end pairs, 0-based, end excluded. */
    public long[] gaps = new long[0];

    public Record(String name, String header, long length, long offset) {
      this.name = name;
      this.header = header;
      this.length = length;
      this.offset = offset;
    }
  }

  /** The path as the user gave it, for messages. */
  public final String label;
  /** The normalised copy. */
  public final Path fasta;
  /** Every record in file order, empty ones included. */
  public final List<Record> records;

  private FastaInput(String label, Path fasta, List<Record> records) {
    this.label = label;
    this.fasta = fasta;
    this.records = Collections.unmodifiableList(records);
  }

  /** Sum of the record lengths. */
  public long totalLength() {
    long t = 0;
    for (Record r : records) t += r.length;
    return t;
  }

  // Byte classes of the sequence lines; N is a base of its own so that its runs can be noted.
  private static final byte SKIP = 0, BASE = 1, AMBIGUOUS = 2, FOREIGN = 3, NEWLINE = 4, UNKNOWN = 5;
  private static final byte[] CLASS = new byte[256];

  static {
    for (int c = 'A'; c <= 'Z'; ++c) {
      CLASS[c] = FOREIGN;
      CLASS[c + 32] = FOREIGN;
    }
    for (char c : "RYSWKMBDHV".toCharArray()) {
      CLASS[c] = AMBIGUOUS;
      CLASS[c + 32] = AMBIGUOUS;
    }
    for (char c : "ACGTU".toCharArray()) {
      CLASS[c] = BASE;
      CLASS[c + 32] = BASE;
    }
    CLASS['N'] = UNKNOWN;
    CLASS['n'] = UNKNOWN;
    CLASS['\n'] = NEWLINE;
  }

  /** Reads userPath once, checks it and writes its normalised copy into tmp. */
  public static FastaInput read(String userPath, TempDir tmp) throws InputException {
    return read(userPath, tmp, InputLimits.NONE);
  }

  /** The same, stopping as soon as the input passes the limits. */
  public static FastaInput read(String userPath, TempDir tmp, InputLimits limits) throws InputException {
    String label = userPath;
    Path copy = tmp.newFile("input-", ".fa");
    try (InputStream raw = open(userPath);
         OutputStream out = new BufferedOutputStream(tmp.output(copy), 1 << 16)) {
      InputStream in = decompressed(raw, label);
      Parser p = new Parser(label, out, limits);
      byte[] buf = new byte[1 << 16];
      int n;
      while ((n = in.read(buf)) > 0) p.feed(buf, n);
      p.finish();
      return new FastaInput(label, copy, p.records);
    } catch (InputException ex) {
      deleteQuietly(copy);
      throw ex;
    } catch (EOFException ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: cannot read '" + label + "': its gzip data ends early (a cut file?)", 1);
    } catch (TempDir.NoRoom ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: stopped copying '" + label + "': " + ex.getMessage(), 1);
    } catch (ZipException ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: cannot read '" + label + "': damaged gzip data ("
          + ex.getMessage() + ")", 1);
    } catch (IOException ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: cannot read '" + label + "' or copy it to '" + tmp.path() + "': "
          + TempDir.reason(ex), 1);
    }
  }

  private static void deleteQuietly(Path p) {
    try {
      Files.deleteIfExists(p);
    } catch (IOException ignored) {
      // the folder goes as a whole at the end
    }
  }

  private static boolean stdinTaken;

  /** The names of standard input: "-" and the links to its descriptor. */
  static boolean isStandardInput(String userPath) {
    return userPath.equals("-") || userPath.equals("/dev/stdin") || userPath.equals("/dev/fd/0")
        || userPath.equals("/proc/self/fd/0");
  }

  /**
   * Refuses two inputs that are one stream, before either is opened (opening a
   * FIFO blocks until it has a writer, and a stream can be read only once):
   * standard input under any of its names, or the same FIFO, device or socket
   * (told by device and inode). The same regular file twice is a self-plot,
   * read twice.
   */
  public static void refuseOneStreamTwice(String source, String query) throws InputException {
    if (isStandardInput(source) && isStandardInput(query)) {
      if (source.equals("-") && query.equals("-"))
        throw new InputException("dotplot: standard input ('-') is given twice; it can be read only once", 2);
      throw new InputException("dotplot: '" + source + "' and '" + query + "' are both standard input; it can be"
          + " read only once", 2);
    }
    String[] a = stream(source), b = stream(query);
    if (a != null && b != null && a[0].equals(b[0]))
      throw new InputException("dotplot: '" + source + "' and '" + query + "' are the same " + a[1]
          + "; it can be read only once", 2);
  }

  /**
   * {device:inode, what it is} of the stream userPath names (standard input's
   * for its names), or null for a regular file, a folder or a name that cannot
   * be looked at (opening it says why).
   */
  private static String[] stream(String userPath) {
    try {
      Path p = Paths.get(isStandardInput(userPath) ? "/proc/self/fd/0" : userPath);
      Map<String, Object> a = Files.readAttributes(p, "unix:mode,dev,ino");
      int type = (Integer) a.get("mode") & 0170000;
      String what = type == 0010000 ? "pipe" : type == 0020000 ? "device" : type == 0060000 ? "device"
          : type == 0140000 ? "socket" : null;
      return what == null ? null : new String[] {a.get("dev") + ":" + a.get("ino"), what};
    } catch (IOException | RuntimeException ex) {
      return null;
    }
  }

  /** Why a name Java cannot hand to the system is refused, for the end of a line. */
  public static String unnamable(InvalidPathException ex) {
    if (ex.getReason() != null && ex.getReason().startsWith("Nul"))
      return "a file name cannot hold a NUL character";
    return "the name cannot be written in this locale's character set ("
        + System.getProperty("sun.jnu.encoding", "?") + "); run in a UTF-8 locale, such as LC_ALL=C.UTF-8";
  }

  static InputStream open(String userPath) throws InputException, IOException {
    if (userPath.equals("-")) {
      synchronized (FastaInput.class) {
        if (stdinTaken)
          throw new InputException("dotplot: standard input ('-') is given twice; it can be read only once", 2);
        stdinTaken = true;
      }
      return new FileInputStream(FileDescriptor.in);
    }
    if (userPath.isEmpty()) throw new InputException("dotplot: an input file name is empty", 1);
    Path p;
    try {
      p = Paths.get(userPath);
    } catch (InvalidPathException ex) {
      throw new InputException("dotplot: cannot read '" + userPath + "': " + unnamable(ex), 1);
    }
    if (!Files.exists(p)) throw new InputException("dotplot: cannot read '" + userPath + "': no such file", 1);
    if (Files.isDirectory(p)) throw new InputException("dotplot: cannot read '" + userPath + "': it is a folder", 1);
    if (!Files.isReadable(p)) throw new InputException("dotplot: cannot read '" + userPath + "': permission denied", 1);
    return new FileInputStream(p.toFile());
  }

  /** The text (FASTA or a track): raw itself, or its gzip content when it starts with gzip's magic bytes. */
  static InputStream decompressed(InputStream raw, String label) throws IOException, InputException {
    BufferedInputStream in = new BufferedInputStream(raw, 1 << 16);
    in.mark(8);
    byte[] head = new byte[6];
    int n = in.readNBytes(head, 0, head.length);
    in.reset();
    if (n >= 2 && (head[0] & 0xff) == 0x1f && (head[1] & 0xff) == 0x8b)
      return new GZIPInputStream(new Waiting(in), 1 << 16);
    String other = null;
    if (n >= 3 && head[0] == 'B' && head[1] == 'Z' && head[2] == 'h') other = "bzip2";
    if (n >= 6 && (head[0] & 0xff) == 0xfd && head[1] == '7' && head[2] == 'z' && head[3] == 'X'
        && head[4] == 'Z' && head[5] == 0) other = "xz";
    if (n >= 4 && (head[0] & 0xff) == 0x28 && (head[1] & 0xff) == 0xb5 && (head[2] & 0xff) == 0x2f
        && (head[3] & 0xff) == 0xfd) other = "zstd";
    if (other != null)
      throw new InputException("dotplot: cannot read '" + label + "': it is compressed with " + other
          + "; give it uncompressed or gzip-compressed", 1);
    return in;
  }

  /**
   * Reports "more to come" until the real end of the stream. GZIPInputStream
   * reads the next member of a multi-member file (bgzip, concatenated gzip)
   * only when available() is positive; on a pipe that is momentarily empty it
   * would stop early and lose the rest without a word.
   */
  private static final class Waiting extends FilterInputStream {
    Waiting(BufferedInputStream in) { super(in); }

    @Override
    public int available() throws IOException {
      int a = in.available();
      if (a > 0) return a;
      in.mark(1);
      int b = in.read();
      in.reset();
      return b < 0 ? 0 : 1;
    }
  }

  /** The byte-level reader: checks the text and writes the copy as it goes. */
  private static final class Parser {
    public final String label;
    final OutputStream out;
    final InputLimits limits;
    final List<Record> records = new ArrayList<>();
    /** Record number (1-based) of each name seen. */
    final Map<String, Integer> numbers = new HashMap<>();

    long written;             // bytes written to the copy
    boolean lineStart = true;
    boolean inHeader;
    boolean sawRecord;
    int preambleBytes;        // bytes seen before the first header, up to 3
    long lineNo = 1;
    byte[] header = new byte[256];
    int headerLen;
    String name, text;        // of the record being read
    final byte[] line = new byte[LINE + 1];
    int lineLen;
    long recordLength;
    long recordOffset;
    long letters, foreign, bases;
    // The current run of N in the record (gapEnd: one past its last base, -1 for none), and the runs kept.
    long gapStart, gapEnd = -1;
    long[] gaps = new long[16];
    int gapValues;

    Parser(String label, OutputStream out, InputLimits limits) {
      this.label = label;
      this.out = out;
      this.limits = limits;
    }

    void feed(byte[] buf, int n) throws IOException, InputException {
      for (int i = 0; i < n; ++i) {
        int b = buf[i] & 0xff;
        if (lineStart && b == '>') {
          endRecord();
          inHeader = true;
          headerLen = 0;
          lineStart = false;
          continue;
        }
        if (inHeader) {
          if (b == '\n') {
            startRecord();
            inHeader = false;
            lineStart = true;
            ++lineNo;
          } else if (b != '\r' && b != 0) {
            if (headerLen == header.length) growHeader();
            header[headerLen++] = (byte) b;
          }
          continue;
        }
        if (!sawRecord) {
          preamble(b);
          continue;
        }
        i = sequence(buf, i, n);
        lineStart = i < n;  // stopped on a line end
      }
      if (letters > limits.totalBases)
        throw new InputException("dotplot: '" + label + "' holds more than " + limits.totalBases + " bases, "
            + limits.totalWhy, 1);
      if (recordLength > limits.recordBases)
        throw new InputException("dotplot: record " + shown(name) + " (record " + (records.size() + 1) + ") of '"
            + label + "' holds more than " + limits.recordBases + " bases, " + limits.recordWhy, 1);
    }

    void growHeader() throws InputException {
      if (headerLen >= MAX_HEADER)
        throw new InputException("dotplot: '" + label + "' has a header line of more than " + MAX_HEADER
            + " bytes (record " + (records.size() + 1) + "); names and descriptions that long are refused", 1);
      header = java.util.Arrays.copyOf(header, Math.min(MAX_HEADER, header.length * 2));
    }

    /**
     * Copies sequence text from buf[i] up to the next line end (or n), the hot
     * loop of the reader: counters live in locals until the line is done.
     * Returns the index of the line end, or n.
     */
    int sequence(byte[] buf, int i, int n) throws IOException {
      byte[] out = line;
      int len = lineLen;
      long count = 0, other = 0;
      for (; i < n; ++i) {
        int b = buf[i] & 0xff;
        byte c = CLASS[b];
        if (c == BASE) {
          out[len++] = (byte) b;
        } else if (c == NEWLINE) {
          break;
        } else if (c == SKIP) {
          continue;
        } else if (c == UNKNOWN) {
          noteUnknown(recordLength + count);
          out[len++] = (byte) b;
        } else {
          out[len++] = 'N';
          if (c == FOREIGN) ++other;
        }
        ++count;
        if (len == LINE) {
          lineLen = len;
          flushLine();
          len = 0;
        }
      }
      lineLen = len;
      letters += count;
      recordLength += count;
      foreign += other;
      return i;
    }

    /** A byte before the first header: blank lines pass, anything else is not FASTA. */
    void preamble(int b) throws InputException {
      // A byte-order mark, as some Windows editors write, is not text.
      if (preambleBytes < 3 && b == BOM[preambleBytes] && lineNo == 1) {
        ++preambleBytes;
        return;
      }
      preambleBytes = 3;
      if (b == '\n') {
        lineStart = true;
        ++lineNo;
        return;
      }
      lineStart = false;
      if (b == ' ' || b == '\t' || b == '\r') return;
      if (b == '@')
        throw new InputException("dotplot: '" + label + "' is FASTQ (reads with qualities); give the reads as FASTA", 1);
      throw new InputException("dotplot: '" + label + "' is not FASTA: line " + lineNo
          + " comes before the first '>' header line", 1);
    }

    void startRecord() throws IOException, InputException {
      sawRecord = true;
      recordOffset = written;
      recordLength = 0;
      lineLen = 0;
      text = new String(header, 0, headerLen, StandardCharsets.UTF_8);
      name = firstWord(text);
      int number = records.size() + 1;
      Integer first = numbers.putIfAbsent(name, number);
      if (first != null)
        throw new InputException("dotplot: '" + label + "' has two records "
            + (name.isEmpty() ? "without a name" : "named " + shown(name)) + ": records " + first + " and " + number
            + "; names must differ, as regions and the TSV tell records by name", 1);
      gapEnd = -1;
      gapValues = 0;
      out.write('>');
      out.write(header, 0, headerLen);
      out.write('\n');
      written += headerLen + 2;
    }

    void endRecord() throws IOException {
      if (!sawRecord) return;
      if (lineLen > 0) flushLine();
      Record r = new Record(name, text, recordLength, recordOffset);
      endGap();
      if (gapValues > 0) r.gaps = Arrays.copyOf(gaps, gapValues);
      records.add(r);
      bases += recordLength;
    }

    /** An N at base at of the record: it extends the current run, or ends it and starts another. */
    void noteUnknown(long at) {
      if (at != gapEnd) {
        endGap();
        gapStart = at;
      }
      gapEnd = at + 1;
    }

    /** Keeps the current run of N if it is long enough. */
    void endGap() {
      if (gapEnd - gapStart >= MIN_GAP) {
        if (gapValues == gaps.length) gaps = Arrays.copyOf(gaps, gapValues * 2);
        gaps[gapValues++] = gapStart;
        gaps[gapValues++] = gapEnd;
      }
      gapEnd = -1;
    }

    void flushLine() throws IOException {
      line[lineLen] = '\n';
      out.write(line, 0, lineLen + 1);
      written += lineLen + 1;
      lineLen = 0;
    }

    void finish() throws IOException, InputException {
      if (inHeader) startRecord();  // a last header without a line end
      endRecord();
      if (!sawRecord) {
        if (lineNo == 1 && lineStart)
          throw new InputException("dotplot: '" + label + "' is empty", 1);
        throw new InputException("dotplot: '" + label + "' is not FASTA: it has no '>' header line", 1);
      }
      if (bases == 0)
        throw new InputException("dotplot: '" + label + "' holds no bases: "
            + (records.size() == 1 ? "its one record is empty" : "all its " + records.size() + " records are empty"), 1);
      if (foreign * 10 > letters)
        throw new InputException("dotplot: '" + label + "' looks like protein: " + foreign + " of its " + letters
            + " letters are not nucleotide codes (ACGTURYSWKMBDHVN)", 1);
    }
  }

  private static final int[] BOM = {0xef, 0xbb, 0xbf};

  /** A record name as a message shows it: quoted, control characters as '?', a very long one cut. */
  public static String shown(String name) {
    StringBuilder b = new StringBuilder("'");
    int n = Math.min(name.length(), 200);
    if (n < name.length() && Character.isHighSurrogate(name.charAt(n - 1))) --n;
    for (int i = 0; i < n; ++i) {
      char c = name.charAt(i);
      b.append(c < ' ' || c == 0x7f ? '?' : c);
    }
    if (n < name.length()) b.append("...");
    return b.append('\'').toString();
  }

  static String firstWord(String header) {
    int i = 0, n = header.length();
    while (i < n && isBlank(header.charAt(i))) ++i;
    int start = i;
    while (i < n && !isBlank(header.charAt(i))) ++i;
    return header.substring(start, i);
  }

  private static boolean isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\u000b' || c == '\f';
  }
}
