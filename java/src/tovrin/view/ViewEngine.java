package tovrin.view;

import java.util.ArrayDeque;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import tovrin.input.InputException;
import tovrin.plot.Plot;
import tovrin.plot.PlotStopped;

/**
 * The one thread that computes views (the engine's k-mer length is one for the
 * whole process, so plots are computed one at a time), its queue, and a small
 * cache of the views computed last.
 *
 * <p>The newest view wins. A view asked for by the page may be superseded: when
 * a view of another key is asked for, the waiting ones are answered at once
 * (409) without being computed, and the one being computed is abandoned at
 * the next pause between engine calls (PlotSettings.stop), so that the newest
 * waits at most for the engine call that is running. Requests from scripts
 * (/tsv, /api/png) are never superseded; at most MAX_WAITING of them wait, a
 * request beyond is refused (503). Requests for one key share one computation.
 */
final class ViewEngine implements AutoCloseable {
  /** Requests that may wait for the engine at once; more are refused as busy. */
  static final int MAX_WAITING = 16;
  /** Views kept, besides the overview, and the most cells they may hold together (the newest is kept whatever its size). */
  static final int CACHE_VIEWS = 4;
  static final long CACHE_CELLS = 8L << 20;

  static final String SUPERSEDED = "dotplot: superseded by a newer view";

  /** One computation and the requests that wait for it. */
  private static final class Job {
    final ViewKey key;
    boolean supersedable;
    volatile boolean stop;
    int waiters;
    final CompletableFuture<ComputedView> done = new CompletableFuture<>();

    Job(ViewKey key, boolean supersedable) {
      this.key = key;
      this.supersedable = supersedable;
    }
  }

  private final Viewer mViewer;
  private final Thread mThread;
  private final ComputedView mOverview;
  private final ArrayDeque<Job> mWaiting = new ArrayDeque<>();
  private final Map<ViewKey, ComputedView> mCache = new LinkedHashMap<>(16, 0.75f, true);
  private volatile Job mRunning;
  private volatile boolean mClosed;
  private int mWaiters;

  ViewEngine(Viewer viewer) {
    mViewer = viewer;
    mOverview = new ComputedView(viewer.overviewKey(), viewer.overview);
    viewer.plotter.settings.stop = () -> {
      Job r = mRunning;
      return mClosed || r != null && r.stop;
    };
    mThread = new Thread(this::run, "dotplot-engine");
    mThread.setDaemon(true);
    mThread.start();
  }

  /** The overview, computed before the server started. */
  ComputedView overview() {
    return mOverview;
  }

  /**
   * The computed view of key, computed on the engine thread unless it is at
   * hand; waits for it. A supersedable request first supersedes every view of
   * another key that is waiting or being computed.
   */
  ComputedView get(ViewKey key, boolean supersedable) throws HttpError, InterruptedException {
    Job job;
    synchronized (this) {
      if (mClosed) throw new HttpError(503, "dotplot: the viewer is stopping");
      ComputedView c = cached(key);
      if (c != null) return c;
      if (supersedable) supersedeAllBut(key);
      job = pending(key);
      if (mWaiters >= MAX_WAITING) throw new HttpError(503, "dotplot: busy; try again");
      if (job == null) {
        job = new Job(key, supersedable);
        mWaiting.add(job);
        notifyAll();
      } else if (!supersedable) {
        job.supersedable = false;
      }
      ++job.waiters;
      ++mWaiters;
    }
    try {
      return job.done.get();
    } catch (ExecutionException ex) {
      if (ex.getCause() instanceof HttpError h) throw h;
      throw new IllegalStateException(ex.getCause());
    } finally {
      synchronized (this) {
        --mWaiters;
      }
    }
  }

  /** A view of key in the cache, or the overview. */
  private ComputedView cached(ViewKey key) {
    if (key.equals(mOverview.key)) return mOverview;
    return mCache.get(key);
  }

  /** The job of key waiting or being computed, unless it is being abandoned. */
  private Job pending(ViewKey key) {
    Job r = mRunning;
    if (r != null && r.key.equals(key) && !r.stop) return r;
    for (Job j : mWaiting)
      if (j.key.equals(key)) return j;
    return null;
  }

  private void supersedeAllBut(ViewKey key) {
    for (Iterator<Job> it = mWaiting.iterator(); it.hasNext();) {
      Job j = it.next();
      if (j.supersedable && !j.key.equals(key)) {
        it.remove();
        j.done.completeExceptionally(new HttpError(409, SUPERSEDED));
      }
    }
    Job r = mRunning;
    if (r != null && r.supersedable && !r.key.equals(key)) r.stop = true;
  }

  private void run() {
    while (true) {
      Job job;
      synchronized (this) {
        while (mWaiting.isEmpty() && !mClosed) {
          try {
            wait();
          } catch (InterruptedException ex) {
            // only close() ends this thread
          }
        }
        if (mClosed) return;
        job = mWaiting.poll();
        mRunning = job;
      }
      ComputedView view = null;
      HttpError failure = null;
      try {
        Plot p = mViewer.compute(job.key);
        view = new ComputedView(job.key, p);
      } catch (PlotStopped ex) {
        failure = new HttpError(mClosed ? 503 : 409, mClosed ? "dotplot: the viewer is stopping" : SUPERSEDED);
      } catch (InputException ex) {
        failure = HttpError.badRequest(ex.getMessage());
      } catch (OutOfMemoryError ex) {
        failure = new HttpError(500, "dotplot: out of memory for this view; choose a larger scale, or give Java more"
            + " memory (TOVRIN_JAVA_OPTIONS=-Xmx16g)");
      } catch (RuntimeException | Error ex) {
        failure = new HttpError(500, "dotplot: failed: " + ex);
      }
      synchronized (this) {
        mRunning = null;
        if (view != null) remember(view);
      }
      if (view != null) job.done.complete(view);
      else job.done.completeExceptionally(failure);
    }
  }

  /** Keeps a computed view, dropping the least recently used beyond the cache's bounds. */
  private void remember(ComputedView v) {
    mCache.put(v.key, v);
    long cells = 0;
    for (ComputedView c : mCache.values()) cells += ViewKey.cells(c.plot);
    for (Iterator<ComputedView> it = mCache.values().iterator(); it.hasNext() && mCache.size() > 1;) {
      ComputedView c = it.next();
      if (mCache.size() <= CACHE_VIEWS && cells <= CACHE_CELLS) break;
      if (c == v) continue;
      cells -= ViewKey.cells(c.plot);
      it.remove();
    }
  }

  /** Computations waiting for the engine (for tests). */
  synchronized int waiting() {
    return mWaiting.size();
  }

  /** Views in the cache (for tests). */
  synchronized int cachedViews() {
    return mCache.size();
  }

  /**
   * Stops: waiting requests are answered 503, the view being computed is
   * abandoned at its next pause, and the engine thread is given up to
   * waitMillis to end. Returns whether it ended (only then may the engines be freed).
   */
  boolean stop(long waitMillis) {
    synchronized (this) {
      mClosed = true;
      for (Job j : mWaiting) j.done.completeExceptionally(new HttpError(503, "dotplot: the viewer is stopping"));
      mWaiting.clear();
      notifyAll();
    }
    try {
      mThread.join(Math.max(1, waitMillis));
    } catch (InterruptedException ex) {
      Thread.currentThread().interrupt();
    }
    return !mThread.isAlive();
  }

  @Override
  public void close() {
    stop(60_000);
  }
}
