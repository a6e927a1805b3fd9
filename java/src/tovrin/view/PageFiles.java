package tovrin.view;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import tovrin.render.FigureFont;

/**
 * The page's own files, the only files the server serves: those the build
 * copied from java/page into the classes (resources tovrin/view/page/NAME,
 * listed by name in tovrin/view/page/FILES), read once when the server starts,
 * and the figures' font from Debian's file. A name is looked up in this fixed
 * list and nothing else: no part of a request ever reaches the file system.
 */
public final class PageFiles {
  static final String RESOURCES = "/tovrin/view/page/";
  /** The figures' font, served from the system's file when it is there. */
  static final String FONT = "DejaVuSans.ttf";

  private final Map<String, byte[]> mFiles;

  /** The given files by name (for tests). */
  PageFiles(Map<String, byte[]> files) {
    mFiles = Map.copyOf(files);
  }

  /** The files the build put beside the classes, and the font. */
  public static PageFiles fromBuild() throws IOException {
    Map<String, byte[]> files = new LinkedHashMap<>();
    byte[] list = resource("FILES");
    if (list != null) {
      for (String name : new String(list, StandardCharsets.UTF_8).split("\n")) {
        name = name.strip();
        if (name.isEmpty()) continue;
        byte[] b = resource(name);
        if (b == null) throw new IOException("the page file " + name + " is listed but missing from the build");
        files.put(name, b);
      }
    }
    if (!files.containsKey(FONT) && Files.isRegularFile(FigureFont.FILE)) files.put(FONT, Files.readAllBytes(FigureFont.FILE));
    return new PageFiles(files);
  }

  private static byte[] resource(String name) throws IOException {
    try (InputStream in = PageFiles.class.getResourceAsStream(RESOURCES + name)) {
      return in == null ? null : in.readAllBytes();
    }
  }

  /** Whether the page itself is here (index.html). */
  public boolean hasPage() {
    return mFiles.containsKey("index.html");
  }

  /** The bytes of a page file, or null when there is none of that name. */
  byte[] get(String name) {
    return mFiles.get(name);
  }

  /** A page file's text (UTF-8), or null. */
  String text(String name) {
    byte[] b = mFiles.get(name);
    return b == null ? null : new String(b, StandardCharsets.UTF_8);
  }

  /** The media type of a page file, by its ending. */
  static String type(String name) {
    String n = name.toLowerCase(Locale.ROOT);
    int dot = n.lastIndexOf('.');
    switch (dot < 0 ? "" : n.substring(dot + 1)) {
      case "html": return "text/html; charset=utf-8";
      case "js": case "mjs": return "text/javascript; charset=utf-8";
      case "css": return "text/css; charset=utf-8";
      case "json": return "application/json";
      case "svg": return "image/svg+xml";
      case "png": return "image/png";
      case "ico": return "image/x-icon";
      case "ttf": return "font/ttf";
      case "woff": return "font/woff";
      case "woff2": return "font/woff2";
      case "txt": case "md": return "text/plain; charset=utf-8";
      default: return "application/octet-stream";
    }
  }
}
