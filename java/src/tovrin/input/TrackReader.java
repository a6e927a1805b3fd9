package tovrin.input;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.zip.ZipException;

/**
 * Reads one annotation track, BED or GFF3, plain or gzip (known by its first
 * bytes), streamed line by line: a repeat annotation may have millions of lines.
 *
 * <p>GFF3 is known by a first line "##gff-version 3", or by a first data line
 * of 9 tab-separated fields with whole numbers as start and end (columns 4 and
 * 5) and a strand in column 7 (a BED9 line whose name and score are numbers has
 * a number there); anything else is read as BED. BED: 3 to 12 columns, 0-based
 * and end excluded; "track", "browser" and "#" lines are headers. GFF3: 1-based
 * and inclusive (turned into BED's coordinates here); only features of the
 * chosen types are kept, named by their Name, else their ID; "##FASTA" (or a
 * line starting with '>') ends the features.
 *
 * <p>A line on a record the FASTA file does not have is skipped and counted. A
 * malformed line refuses the whole track with "dotplot: FILE line N: what is
 * wrong"; so does a track none of whose lines lies on a record of the file.
 */
public final class TrackReader {
  /** The GFF3 feature types read when none are chosen. */
  public static final List<String> DEFAULT_TYPES = List.of("gene");
  /** Longest line read, in bytes: far beyond any annotation line, and a bound on the memory one line takes. */
  static final int MAX_LINE = 1 << 20;
  /** Record names shown when a track matches none of the file's. */
  static final int FEW = 3;
  /** Block starts of every feature of one block (never written to). */
  private static final long[] AT_START = {0};

  private final String mPath;
  private final FastaInput mFasta;
  private final Set<String> mTypes;
  private final Map<String, FastaInput.Record> mRecords = new HashMap<>();
  private final Map<String, String> mNames = new HashMap<>();  // one String per distinct feature name
  private final List<Feature> mFeatures = new ArrayList<>();
  private final List<String> mUnknown = new ArrayList<>();     // the first few record names not in the file
  private boolean mMoreUnknown;                                 // and there are others
  private final Set<String> mTypesSeen = new LinkedHashSet<>();
  private int mSkipped;
  private long mLineNo;

  private TrackReader(String path, FastaInput fasta, Collection<String> types) {
    mPath = path;
    mFasta = fasta;
    mTypes = Set.copyOf(types);
    for (FastaInput.Record r : fasta.records) mRecords.putIfAbsent(r.name, r);
  }

  /** The track of the file at path, on the records of fasta; GFF3 features of the given types. */
  public static Track read(String path, FastaInput fasta, Collection<String> types) throws InputException {
    TrackReader t = new TrackReader(path, fasta, types);
    try (InputStream raw = FastaInput.open(path)) {
      t.readAll(FastaInput.decompressed(raw, path));
    } catch (LineTooLong ex) {
      throw new InputException("dotplot: " + path + " line " + ex.line + ": longer than " + MAX_LINE
          + " bytes; not an annotation track?", 1);
    } catch (EOFException ex) {
      throw new InputException("dotplot: cannot read '" + path + "': its gzip data ends early (a cut file?)", 1);
    } catch (ZipException ex) {
      throw new InputException("dotplot: cannot read '" + path + "': damaged gzip data (" + ex.getMessage() + ")", 1);
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot read '" + path + "': " + TempDir.reason(ex), 1);
    }
    return t.track();
  }

  private void readAll(InputStream in) throws IOException, InputException {
    Lines lines = new Lines(in);
    String line;
    Boolean gff = null;  // not known until the first line that tells
    while ((line = lines.next()) != null) {
      mLineNo = lines.number;
      if (mLineNo == 1 && line.startsWith("\ufeff")) line = line.substring(1);
      if (mLineNo == 1 && line.startsWith("##gff-version 3")) gff = true;
      if (line.isBlank() || line.startsWith("#")) {
        if (Boolean.TRUE.equals(gff) && line.startsWith("##FASTA")) break;
        continue;
      }
      if (gff == null) {
        if (isHeader(line)) continue;
        gff = looksLikeGff(line);
      }
      if (gff) {
        if (line.startsWith(">")) break;  // sequences without the ##FASTA line before them
        gffLine(line);
      } else if (!isHeader(line)) {
        bedLine(line);
      }
    }
  }

  private static boolean isHeader(String line) {
    return line.startsWith("track") && (line.length() == 5 || Character.isWhitespace(line.charAt(5)))
        || line.startsWith("browser") && (line.length() == 7 || Character.isWhitespace(line.charAt(7)));
  }

  private static boolean looksLikeGff(String line) {
    String[] f = line.split("\t", -1);
    return f.length == 9 && whole(f[3]) >= 0 && whole(f[4]) >= 0 && f[6].strip().length() == 1
        && "+-.?".indexOf(f[6].strip().charAt(0)) >= 0;
  }

  private InputException bad(String what) {
    return new InputException("dotplot: " + mPath + " line " + mLineNo + ": " + what, 1);
  }

  /** The record a line lies on, or null (counted) when the file has none of that name. */
  private FastaInput.Record record(String name) {
    FastaInput.Record r = mRecords.get(name);
    if (r == null) {
      ++mSkipped;
      if (!mMoreUnknown && !mUnknown.contains(name)) {
        if (mUnknown.size() < FEW) mUnknown.add(name);
        else mMoreUnknown = true;
      }
    }
    return r;
  }

  private void bedLine(String line) throws InputException {
    String[] f = line.indexOf('\t') >= 0 ? line.split("\t", -1) : line.strip().split("\\s+");
    if (f.length < 3 || f.length > 12)
      throw bad("has " + f.length + (f.length == 1 ? " column" : " columns") + "; BED has 3 to 12");
    if (f.length == 10 || f.length == 11)
      throw bad("has " + f.length + " columns; blockCount, blockSizes and blockStarts (columns 10 to 12) come together");
    long start = number(f[1], "start"), end = number(f[2], "end");
    if (start > end) throw bad("start " + start + " is after end " + end);
    String name = f.length > 3 ? f[3].strip() : "";
    char strand = f.length > 5 ? strand(f[5], "+-.", "+, - or .") : '.';
    long thickStart = start, thickEnd = start;
    if (f.length > 7) {
      thickStart = number(f[6], "thickStart");
      thickEnd = number(f[7], "thickEnd");
      if (thickStart > thickEnd) throw bad("thickStart " + thickStart + " is after thickEnd " + thickEnd);
      if (thickStart == thickEnd) {
        thickStart = thickEnd = start;  // no thick part, wherever the file puts it
      } else if (thickStart < start || thickEnd > end) {
        throw bad("thickStart " + thickStart + " and thickEnd " + thickEnd + " are not inside the feature " + start + "-" + end);
      }
    } else if (f.length == 7) {
      throw bad("has 7 columns: thickStart without thickEnd");
    }
    int rgb = f.length > 8 ? rgb(f[8].strip()) : -1;
    long[] starts = AT_START, sizes = null;
    if (f.length == 12) {
      long n = number(f[9], "blockCount");
      if (n < 1) throw bad("blockCount is 0; a feature has at least one block");
      sizes = list(f[10], "blockSizes", n);
      starts = list(f[11], "blockStarts", n);
      blocks(starts, sizes, end - start);
    }
    FastaInput.Record r = record(f[0].strip());
    if (r == null) return;
    if (sizes == null) sizes = new long[] {end - start};
    mFeatures.add(new Feature(r.name, start, end, name(name.equals(".") ? "" : name), strand, rgb, thickStart,
        thickEnd, starts, sizes));
  }

  /** BED12 blocks: the first at the feature's start, in order, not overlapping, the last ending at its end. */
  private void blocks(long[] starts, long[] sizes, long length) throws InputException {
    if (starts[0] != 0) throw bad("the first block starts at " + starts[0] + ", not at 0 (the feature's start)");
    for (int i = 1; i < starts.length; ++i)
      if (starts[i] < starts[i - 1] + sizes[i - 1])
        throw bad("block " + (i + 1) + " starts at " + starts[i] + ", before block " + i + " ends at "
            + (starts[i - 1] + sizes[i - 1]));
    int last = starts.length - 1;
    if (starts[last] + sizes[last] != length)
      throw bad("the last block ends at " + (starts[last] + sizes[last]) + ", not at " + length
          + " (the feature's length)");
  }

  private void gffLine(String line) throws InputException {
    String[] f = line.split("\t", -1);
    if (f.length != 9)
      throw bad("has " + f.length + (f.length == 1 ? " tab-separated field" : " tab-separated fields")
          + "; GFF3 has 9");
    long start = number(f[3], "start"), end = number(f[4], "end");
    if (start < 1) throw bad("start is 0; GFF3 counts bases from 1");
    if (start > end) throw bad("start " + start + " is after end " + end);
    char strand = strand(f[6], "+-.?", "+, -, . or ?");
    String type = f[2].strip();
    if (!mTypes.contains(type)) {
      if (mTypesSeen.size() < 8) mTypesSeen.add(type);
      return;
    }
    String name = gffName(f[8]);
    FastaInput.Record r = record(unescape(f[0].strip()));
    if (r == null) return;
    mFeatures.add(new Feature(r.name, start - 1, end, name(name), strand == '?' ? '.' : strand, -1, start - 1,
        start - 1, AT_START, new long[] {end - start + 1}));
  }

  /** The Name attribute, else the ID, else ""; URL escapes undone, the first of several values. */
  private String gffName(String attributes) throws InputException {
    String id = "";
    if (attributes.strip().equals(".")) return id;
    for (String a : attributes.split(";")) {
      String t = a.strip();
      if (t.isEmpty()) continue;
      int eq = t.indexOf('=');
      if (eq <= 0) throw bad("attribute '" + t + "' is not TAG=VALUE");
      String tag = t.substring(0, eq);
      if (!tag.equals("Name") && !tag.equals("ID")) continue;
      String v = t.substring(eq + 1);
      int comma = v.indexOf(',');
      v = unescape(comma >= 0 ? v.substring(0, comma) : v);
      if (tag.equals("Name")) return v;
      id = v;
    }
    return id;
  }

  /** %XX escapes decoded (as UTF-8); a '%' not followed by two hex digits stays as it is. */
  static String unescape(String s) {
    if (s.indexOf('%') < 0) return s;
    byte[] b = s.getBytes(StandardCharsets.UTF_8);
    int n = 0;
    for (int i = 0; i < b.length; ++i) {
      int hi = i + 2 < b.length && b[i] == '%' ? Character.digit(b[i + 1], 16) : -1;
      int lo = hi >= 0 ? Character.digit(b[i + 2], 16) : -1;
      if (lo >= 0) {
        b[n++] = (byte) (hi * 16 + lo);
        i += 2;
      } else {
        b[n++] = b[i];
      }
    }
    return new String(b, 0, n, StandardCharsets.UTF_8);
  }

  /** One String for each distinct name, however many features carry it. */
  private String name(String s) {
    String kept = mNames.putIfAbsent(s, s);
    return kept == null ? s : kept;
  }

  private long number(String text, String what) throws InputException {
    long v = whole(text);
    if (v == -2) throw bad(what + " '" + text.strip() + "' is too large");
    if (v < 0) throw bad(what + " '" + text.strip() + "' is not a whole number");
    return v;
  }

  /** A whole number of up to 18 digits; -1 when the text is not one, -2 when it is longer. */
  static long whole(String text) {
    String t = text.strip();
    if (t.isEmpty()) return -1;
    for (int i = 0; i < t.length(); ++i)
      if (t.charAt(i) < '0' || t.charAt(i) > '9') return -1;
    return t.length() > 18 ? -2 : Long.parseLong(t);
  }

  private char strand(String text, String allowed, String says) throws InputException {
    String t = text.strip();
    if (t.length() != 1 || allowed.indexOf(t.charAt(0)) < 0) throw bad("strand '" + t + "' is not " + says);
    return t.charAt(0);
  }

  /** itemRgb "R,G,B" as 0xRRGGBB, or -1 for "0" (the track's colour). */
  private int rgb(String t) throws InputException {
    if (t.equals("0") || t.equals(".")) return -1;
    String[] c = t.split(",", -1);
    int rgb = 0;
    if (c.length == 3) {
      for (String v : c) {
        long x = whole(v);
        if (x < 0 || x > 255) throw bad("itemRgb '" + t + "' is not R,G,B (each 0 to 255) or 0");
        rgb = rgb << 8 | (int) x;
      }
      return rgb;
    }
    throw bad("itemRgb '" + t + "' is not R,G,B (each 0 to 255) or 0");
  }

  /** A comma list of n whole numbers (a comma at its end allowed, as UCSC writes them). */
  private long[] list(String text, String what, long n) throws InputException {
    String t = text.strip();
    if (t.endsWith(",")) t = t.substring(0, t.length() - 1);
    String[] v = t.isEmpty() ? new String[0] : t.split(",", -1);
    if (v.length != n)
      throw bad(what + " has " + v.length + (v.length == 1 ? " value" : " values") + " for blockCount " + n);
    long[] out = new long[v.length];
    for (int i = 0; i < v.length; ++i) out[i] = number(v[i], what + " value " + (i + 1));
    return out;
  }

  /** The track read, or the refusal of one that has nothing to draw. */
  private Track track() throws InputException {
    String label = fileName(mPath);
    if (mFeatures.isEmpty()) {
      if (mSkipped > 0) {
        List<String> names = new ArrayList<>();
        for (FastaInput.Record r : mFasta.records)
          if (!r.name.isEmpty() && names.size() <= FEW) names.add(r.name);
        throw new InputException("dotplot: track " + mPath + " matches no record of " + mFasta.label + ": its "
            + mSkipped + (mSkipped == 1 ? " line is" : " lines are") + " on " + few(mUnknown, mMoreUnknown)
            + "; " + mFasta.label + " has " + few(names, names.size() > FEW), 1);
      }
      if (!mTypesSeen.isEmpty())
        throw new InputException("dotplot: track " + mPath + " has no features of type " + String.join(", ", mTypes)
            + " (--track-types); its types include " + String.join(", ", mTypesSeen), 1);
      throw new InputException("dotplot: track " + mPath + " holds no features", 1);
    }
    return new Track(label, mFeatures, mSkipped);
  }

  private static String few(List<String> names, boolean more) {
    List<String> shown = names.subList(0, Math.min(FEW, names.size()));
    return String.join(", ", shown) + (more ? ", ..." : "");
  }

  private static String fileName(String path) {
    try {
      Path f = Paths.get(path).getFileName();
      return f == null ? path : f.toString();
    } catch (RuntimeException ex) {
      return path;
    }
  }

  /** Lines of a byte stream as UTF-8 text, without their line ends ("\n" or "\r\n"), numbered from 1. */
  static final class Lines {
    private final InputStream mIn;
    private final byte[] mBuf = new byte[1 << 16];
    private int mPos, mEnd;
    private byte[] mLine = new byte[256];
    long number;

    Lines(InputStream in) { mIn = in; }

    /** The next line, or null at the end of the stream. */
    String next() throws IOException, LineTooLong {
      int len = 0;
      boolean any = false;
      while (true) {
        if (mPos == mEnd) {
          mEnd = mIn.read(mBuf, 0, mBuf.length);
          mPos = 0;
          if (mEnd <= 0) {
            mEnd = 0;
            if (!any) return null;
            break;
          }
        }
        any = true;
        int start = mPos;
        while (mPos < mEnd && mBuf[mPos] != '\n') ++mPos;
        int n = mPos - start;
        if (len + n > MAX_LINE) throw new LineTooLong(number + 1);
        if (len + n > mLine.length) mLine = Arrays.copyOf(mLine, Math.max(len + n, mLine.length * 2));
        System.arraycopy(mBuf, start, mLine, len, n);
        len += n;
        if (mPos < mEnd) {
          ++mPos;  // the '\n'
          break;
        }
      }
      ++number;
      if (len > 0 && mLine[len - 1] == '\r') --len;
      return new String(mLine, 0, len, StandardCharsets.UTF_8);
    }
  }

  /** A line longer than MAX_LINE. */
  static final class LineTooLong extends IOException {
    private static final long serialVersionUID = 1L;
    final long line;

    LineTooLong(long line) {
      super("line " + line + " is longer than " + MAX_LINE + " bytes");
      this.line = line;
    }
  }
}
