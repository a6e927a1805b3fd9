package tovrin.view;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The --html page: the viewer's own page (index.html) made self-contained, for
 * a plot as computed. Its style sheets are put inline, its module script and
 * every module it imports become one inline module (ModuleBundle), and the run,
 * the figure and the drawn counts the server would give go in before it as
 * {@code <script type="application/json">} elements with the ids tovrin-run,
 * tovrin-view and tovrin-cells (a JSON string: base64 of the /api/cells bytes),
 * from which the page draws without a server. Nothing is fetched: no network.
 */
public final class HtmlPage {
  private static final Pattern STYLESHEET = Pattern.compile("<link\\b[^>]*>", Pattern.CASE_INSENSITIVE);
  private static final Pattern HREF = Pattern.compile("\\bhref\\s*=\\s*[\"']([^\"']*)[\"']", Pattern.CASE_INSENSITIVE);
  private static final Pattern MODULE = Pattern.compile(
      "<script\\b[^>]*\\bsrc\\s*=\\s*[\"']([^\"']*)[\"'][^>]*>\\s*</script>", Pattern.CASE_INSENSITIVE);

  private HtmlPage() {}

  /** The page of a viewer's overview, as the command computed it. */
  public static byte[] of(Viewer viewer, PageFiles files) throws IOException {
    ComputedView v = new ComputedView(viewer.overviewKey(), viewer.overview);
    return of(files, viewer.runJson(), new String(v.json(viewer), StandardCharsets.UTF_8), v.cells());
  }

  /** The page of one plot (for hosts and tests): the view JSON and cells as the server gives them. */
  static byte[] of(PageFiles files, String runJson, String viewJson, byte[] cells) throws IOException {
    String html = files.text("index.html");
    if (html == null) throw new IOException("the viewer's page is not in this build");
    html = inlineStyles(files, html);
    Matcher m = MODULE.matcher(html);
    StringBuilder out = new StringBuilder(html.length() + viewJson.length() + cells.length * 2);
    int at = 0, scripts = 0;
    while (m.find()) {
      String name = fileName(m.group(1));
      if (!m.group().toLowerCase(java.util.Locale.ROOT).contains("module") || files.text(name) == null)
        throw new IOException("cannot put the page's script " + m.group(1) + " inline");
      out.append(html, at, m.start());
      at = m.end();
      if (scripts++ == 0) {
        data(out, "tovrin-run", runJson);
        data(out, "tovrin-view", viewJson);
        data(out, "tovrin-cells", Json.str(Base64.getEncoder().encodeToString(cells)));
      }
      String code = ModuleBundle.of(files, name);
      out.append("<script type=\"module\">\n").append(scriptSafe(code)).append("\n</script>");
    }
    if (scripts == 0) throw new IOException("the viewer's page has no module script");
    out.append(html.substring(at));
    return out.toString().getBytes(StandardCharsets.UTF_8);
  }

  /** Every style sheet the page links to, as a style element of its own text. */
  private static String inlineStyles(PageFiles files, String html) throws IOException {
    Matcher m = STYLESHEET.matcher(html);
    StringBuilder out = new StringBuilder(html.length());
    int at = 0;
    while (m.find()) {
      String tag = m.group();
      Matcher href = HREF.matcher(tag);
      if (!tag.toLowerCase(java.util.Locale.ROOT).contains("stylesheet") || !href.find()) continue;
      String css = files.text(fileName(href.group(1)));
      if (css == null) throw new IOException("the page's style sheet " + href.group(1) + " is not in this build");
      if (css.toLowerCase(java.util.Locale.ROOT).contains("</style"))
        throw new IOException("cannot put the page's style sheet " + href.group(1) + " inline");
      out.append(html, at, m.start()).append("<style>\n").append(css).append("\n</style>");
      at = m.end();
    }
    return out.append(html.substring(at)).toString();
  }

  private static void data(StringBuilder out, String id, String json) {
    out.append("<script type=\"application/json\" id=\"").append(id).append("\">").append(Json.forScript(json.strip()))
        .append("</script>\n");
  }

  /**
   * Script text that cannot end its element early or leave the parser in its
   * escaped state: "</script" and "<!--" never occur in it ('\/' and '\!' in
   * the strings and patterns where they could are the same characters).
   */
  private static String scriptSafe(String code) {
    code = Pattern.compile("</(script)", Pattern.CASE_INSENSITIVE).matcher(code).replaceAll("<\\\\/$1");
    return code.replace("<!--", "<\\!--");
  }

  /** The last element of a page address, "/page/viewer.js" -> "viewer.js". */
  private static String fileName(String href) {
    String h = href;
    int q = h.indexOf('?');
    if (q >= 0) h = h.substring(0, q);
    return h.substring(h.lastIndexOf('/') + 1);
  }
}
