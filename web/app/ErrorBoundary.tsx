import { Component, type ErrorInfo, type ReactNode } from "react";

type BoundaryProps = {
  /** Changing it clears a caught failure. */
  resetKey: string;
  /** The console line's opening words. */
  logLabel: string;
  fallback: (failure: unknown, reset: () => void) => ReactNode;
  children: ReactNode;
};

type BoundaryState = { failure: unknown; failed: boolean; resetKey: string };

/** Catches a failure while drawing its content and draws the fallback instead. */
export class ErrorBoundary extends Component<BoundaryProps, BoundaryState> {
  state: BoundaryState = { failure: null, failed: false, resetKey: this.props.resetKey };

  static getDerivedStateFromError(failure: unknown): Partial<BoundaryState> {
    return { failure, failed: true };
  }

  static getDerivedStateFromProps(props: BoundaryProps, state: BoundaryState): Partial<BoundaryState> | null {
    if (props.resetKey === state.resetKey) return null;
    return { failure: null, failed: false, resetKey: props.resetKey };
  }

  componentDidCatch(failure: unknown, info: ErrorInfo): void {
    console.error(this.props.logLabel, failure, info.componentStack);
  }

  reset = () => this.setState({ failure: null, failed: false });

  render() {
    return this.state.failed ? this.props.fallback(this.state.failure, this.reset) : this.props.children;
  }
}
