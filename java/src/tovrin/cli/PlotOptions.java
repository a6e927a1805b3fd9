package tovrin.cli;

import java.util.ArrayList;
import java.util.List;
import tovrin.plot.MemoryBudget;

/** Command-line options of the dot-plot command. */
public final class PlotOptions {
  static final String USAGE =
      "usage: dotplot [options] source.fa query.fa out.png|out.svg|out.pdf\n"
    + "       dotplot --view [options] source.fa query.fa\n"
    + "Draws the k-mer dot plot of every record of source.fa (x axis) against every\n"
    + "record of query.fa (y axis), laid end to end in file order, as a PNG image,\n"
    + "or as SVG or PDF (text and lines as vectors) by the picture's name; or, with\n"
    + "--view, shows it in the browser to zoom and pan, every view computed anew.\n"
    + "Records too small for pixels of their own share one band at the end of an\n"
    + "axis, so that no axis is drawn on more than 5/4 of the pixels of its bases.\n"
    + "options:\n"
    + "  --k N         k-mer length, 1 to 32 (default 32)\n"
    + "  --step N      look up every N-th query position (default 10)\n"
    + "  --scale N     bases per pixel (default: the longer side is about --size pixels)\n"
    + "  --size N      the longer side of the plot in pixels, 1 to 8192 (default 1200);\n"
    + "                --scale wins when both are given\n"
    + "  --thinned     index and look up only k-mers whose value is a multiple of 11\n"
    + "  --layout      order query records along the source by where most of their\n"
    + "                hits lie, and turn those with more reverse than forward hits\n"
    + "  --source-region NAME[:START-END]  plot only this record or stretch of the\n"
    + "                source (1-based, inclusive); may be given several times,\n"
    + "                never overlapping\n"
    + "  --query-region NAME[:START-END]   the same for the queries\n"
    + "  --colour counts|enrichment  colour strength by hits per pixel (counts, the\n"
    + "                default) or by observed over expected hits from the row and\n"
    + "                column totals, per strand, log2 (enrichment), so that a\n"
    + "                uniform background of repeats fades\n"
    + "  --title TEXT  the title over the plot (default: the files and settings)\n"
    + "  --tsv FILE    also write the hit counts of every non-empty pixel of every\n"
    + "                pair of records, with names and base ranges\n"
    + "  --html FILE   also write the plot as one web page that needs no server: its\n"
    + "                counts under the pointer, recoloured and magnified\n"
    + "  --view        serve the plot to the browser on this machine (127.0.0.1) until\n"
    + "                Ctrl-C, and open it there; prints the address to open\n"
    + "  --port N      the port --view listens on (default: a free one)\n"
    + "  --no-browser  with --view, only print the address\n"
    + "  --at VIEW     with --view, open this view first: the part of a viewer's\n"
    + "                address after '#', as source=R&query=R&scale=S\n"
    + "  --source-track FILE  draw the features of a BED or GFF3 file (plain or\n"
    + "                gzip) beside the source axis; may be given several times\n"
    + "  --query-track FILE   the same beside the query axis\n"
    + "  --track-types LIST   the GFF3 feature types drawn, a comma list\n"
    + "                (default: gene)\n"
    + "  --no-gaps     do not shade runs of 10 or more N on the axes\n"
    + "  --min-length N  leave records shorter than N bases out of the picture\n"
    + "                and the TSV (regions named explicitly stay)\n"
    + "  --tmp DIR     folder for the temporary copies of the inputs\n"
    + "                (default: $TMPDIR, else /tmp); removed at the end\n"
    + "  --threads N   worker threads (default: one per core); the plot is the same\n"
    + "                for every N\n"
    + "  --memory SIZE the most memory the whole run may take, e.g. 12G or 800M\n"
    + "                (default: three quarters of this machine's); a plot that\n"
    + "                cannot fit is refused before any work, naming the size it\n"
    + "                needs. Java's heap is set within it unless TOVRIN_JAVA_OPTIONS\n"
    + "                gives -Xmx, which then wins\n"
    + "  --verbose     show the plan (parts of the source, threads, memory) and the\n"
    + "                engine's own progress lines on standard output\n"
    + "  --log FILE    keep the engine's own progress lines in FILE\n"
    + "  --help        show this help\n"
    + "Inputs may be gzip-compressed, pipes or '-' for standard input. Outputs may be\n"
    + "pipes or devices, or '-' for standard output (the result line then goes to\n"
    + "standard error); a file is replaced only once its new contents are complete.\n";

  /** The largest --size: a square plot of it holds the most pixels a plot may have. */
  static final int MAX_SIZE = 8192;

  /** The least --memory taken: below it not even the JVM fits. */
  static final long MIN_MEMORY = 64L << 20;

  /** A bad command line; the message is one line for the user. */
  static final class UsageException extends Exception {
    private static final long serialVersionUID = 1L;
    UsageException(String message) { super(message); }
  }

  int k = 32;
  int step = 10;
  int scale = 0;  // 0: chosen from the sequence lengths
  int threads = 0;  // 0: one per core
  long memory = 0;  // 0: three quarters of physical memory
  int size = 1200;
  boolean enrichment;
  String title;  // null: the files and settings
  boolean thinned;
  boolean layout;
  final List<String> sourceRegions = new ArrayList<>();
  final List<String> queryRegions = new ArrayList<>();
  final List<String> sourceTracks = new ArrayList<>();
  final List<String> queryTracks = new ArrayList<>();
  List<String> trackTypes = List.of("gene");
  boolean noGaps;
  int minLength;
  boolean help;
  String tsv;
  String html;
  boolean view;
  int port = -1;  // -1: not given (a free port)
  boolean noBrowser;
  String at;  // null: not given
  String source;
  String query;
  String out;
  // Console and temporary files; bin/dotplot reads --verbose and --log itself.
  String tmp;
  boolean verbose;
  String log;

  /**
   * Reads the command line. bin/dotplot reads --verbose and --log before Java
   * starts; it skips the values of the options named in its takes_value list,
   * so an option added here that takes its value as the next argument belongs
   * in that list too.
   */
  static PlotOptions parse(List<String> args) throws UsageException {
    PlotOptions o = new PlotOptions();
    String[] files = new String[3];
    int nFiles = 0;
    boolean optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
      String a = args.get(i);
      if (!optionsEnded && a.startsWith("--")) {
        String name = a, value = null;
        int eq = a.indexOf('=');
        if (eq > 0) { name = a.substring(0, eq); value = a.substring(eq + 1); }
        switch (name) {
          case "--":
            if (value != null) throw new UsageException("unknown option '" + a + "'");
            optionsEnded = true;
            break;
          case "--help": noValue(name, value); o.help = true; break;
          case "--thinned": noValue(name, value); o.thinned = true; break;
          case "--layout": noValue(name, value); o.layout = true; break;
          case "--no-gaps": noValue(name, value); o.noGaps = true; break;
          case "--view": noValue(name, value); o.view = true; break;
          case "--no-browser": noValue(name, value); o.noBrowser = true; break;
          case "--per-query":
            throw new UsageException("option --per-query is gone: every query record has its own band now");
          case "--verbose": noValue(name, value); o.verbose = true; break;
          case "--tmp": case "--log":
            if (value == null) {
              if (i + 1 >= args.size()) throw new UsageException("option " + name + " needs a value");
              value = args.get(++i);
            }
            if (value.isEmpty()) throw new UsageException("option " + name + " needs a "
                + (name.equals("--tmp") ? "folder" : "file") + " name");
            if (name.equals("--tmp")) o.tmp = value;
            else o.log = value;
            break;
          case "--threads": case "--memory": {
            if (value == null) {
              if (i + 1 >= args.size()) throw new UsageException("option " + name + " needs a value");
              value = args.get(++i);
            }
            if (name.equals("--threads")) {
              o.threads = number(name, value, 1, 4096);
            } else {
              o.memory = MemoryBudget.parse(value);
              if (o.memory < MIN_MEMORY)
                throw new UsageException("option --memory needs a size such as 12G or 800M (at least "
                    + MemoryBudget.format(MIN_MEMORY) + "), got '" + value + "'");
            }
            break;
          }
          case "--k": case "--step": case "--scale": case "--tsv": case "--source-region": case "--query-region":
          case "--source-track": case "--query-track": case "--track-types": case "--min-length":
          case "--size": case "--colour": case "--title": case "--html": case "--port": case "--at": {
            if (value == null) {
              if (i + 1 >= args.size()) throw new UsageException("option " + name + " needs a value");
              value = args.get(++i);
            }
            if (name.endsWith("-region")) {
              if (value.isEmpty()) throw new UsageException("option " + name + " needs NAME or NAME:START-END");
              (name.equals("--source-region") ? o.sourceRegions : o.queryRegions).add(value);
            } else if (name.endsWith("-track")) {
              if (value.isEmpty()) throw new UsageException("option " + name + " needs a file name");
              (name.equals("--source-track") ? o.sourceTracks : o.queryTracks).add(value);
            } else if (name.equals("--track-types")) {
              o.trackTypes = types(value);
            } else if (name.equals("--min-length")) {
              o.minLength = number(name, value, 1, Integer.MAX_VALUE);
            } else if (name.equals("--tsv") || name.equals("--html")) {
              if (value.isEmpty()) throw new UsageException("option " + name + " needs a file name");
              if (name.equals("--tsv")) o.tsv = value;
              else o.html = value;
            } else if (name.equals("--port")) {
              o.port = number(name, value, 0, 65535);
            } else if (name.equals("--at")) {
              o.at = value;
            } else if (name.equals("--title")) {
              o.title = value;
            } else if (name.equals("--colour")) {
              if (!value.equals("counts") && !value.equals("enrichment"))
                throw new UsageException("option --colour needs counts or enrichment, got '" + value + "'");
              o.enrichment = value.equals("enrichment");
            } else if (name.equals("--size")) {
              o.size = number(name, value, 1, MAX_SIZE);
            } else if (name.equals("--k")) {
              o.k = number(name, value, 1, 32);
            } else if (name.equals("--step")) {
              o.step = number(name, value, 1, Integer.MAX_VALUE);
            } else {
              o.scale = number(name, value, 1, Integer.MAX_VALUE);
            }
            break;
          }
          default:
            throw new UsageException("unknown option '" + a + "'");
        }
      } else if (!optionsEnded && a.startsWith("-") && a.length() > 1) {
        throw new UsageException("unknown option '" + a + "'");
      } else {
        if (nFiles == 3) throw new UsageException("too many arguments: '" + a + "'");
        files[nFiles++] = a;
      }
    }
    if (o.help) return o;
    if (o.verbose && o.log != null)
      throw new UsageException("options --verbose and --log exclude each other: --verbose shows"
          + " the engine's lines, --log FILE keeps them in FILE");
    if (o.view) {
      if (nFiles == 3)
        throw new UsageException("--view shows source.fa and query.fa in the browser and takes no picture ('"
            + files[2] + "')");
      if (nFiles < 2) throw new UsageException("expected source.fa query.fa with --view");
      if (o.tsv != null || o.html != null)
        throw new UsageException("option " + (o.tsv != null ? "--tsv" : "--html") + " writes a file beside a picture;"
            + " the viewer exports each view from its page");
    } else {
      String viewOnly = o.port >= 0 ? "--port" : o.noBrowser ? "--no-browser" : o.at != null ? "--at" : null;
      if (viewOnly != null) throw new UsageException("option " + viewOnly + " works with --view only");
      if (nFiles < 3) throw new UsageException("expected source.fa query.fa out.png");
    }
    o.source = files[0];
    o.query = files[1];
    o.out = o.view ? null : files[2];
    return o;
  }

  /**
   * The options of this command line that shape a picture, as words of a
   * command line (the viewer's page adds a view's regions and scale to them
   * to give the command that draws that view).
   */
  List<String> pictureOptions() {
    List<String> w = new ArrayList<>();
    if (k != 32) w.addAll(List.of("--k", Integer.toString(k)));
    if (thinned) w.add("--thinned");
    else if (step != 10) w.addAll(List.of("--step", Integer.toString(step)));
    if (layout) w.add("--layout");
    if (enrichment) w.addAll(List.of("--colour", "enrichment"));
    if (size != 1200) w.addAll(List.of("--size", Integer.toString(size)));
    if (title != null) w.addAll(List.of("--title", title));
    for (String t : sourceTracks) w.addAll(List.of("--source-track", t));
    for (String t : queryTracks) w.addAll(List.of("--query-track", t));
    if (!trackTypes.equals(List.of("gene"))) w.addAll(List.of("--track-types", String.join(",", trackTypes)));
    if (noGaps) w.add("--no-gaps");
    if (minLength > 0) w.addAll(List.of("--min-length", Integer.toString(minLength)));
    return w;
  }

  /** A comma list of GFF3 feature types, none of them empty. */
  private static List<String> types(String value) throws UsageException {
    List<String> out = new ArrayList<>();
    for (String t : value.split(",", -1)) {
      if (t.isBlank())
        throw new UsageException("option --track-types needs GFF3 feature types separated by commas, got '" + value
            + "'");
      out.add(t.strip());
    }
    return out;
  }

  private static void noValue(String name, String value) throws UsageException {
    if (value != null) throw new UsageException("option " + name + " takes no value");
  }

  private static int number(String name, String value, int min, int max) throws UsageException {
    long v;
    try {
      v = Long.parseLong(value.trim());
    } catch (NumberFormatException ex) {
      v = Long.MIN_VALUE;
    }
    if (v < min || v > max) {
      String range = max == Integer.MAX_VALUE ? "a whole number of at least " + min
                                              : "a whole number from " + min + " to " + max;
      if (name.equals("--scale"))
        throw new UsageException("option --scale needs a whole number of bases per pixel from 1 to "
            + Integer.MAX_VALUE + ", got '" + value + "'; without --scale the plot is about 1200 pixels wide");
      throw new UsageException("option " + name + " needs " + range + ", got '" + value + "'");
    }
    return (int) v;
  }
}
