// For component tests: the workspaces and device states the backend answers.
import type { DeviceStatus } from "./accessTypes";
import { OWNER_EMAIL } from "../rules/workspace/signedInWorkspace.fixture";

export const UNOWNED: DeviceStatus = { locked: false, email: null, name: null, hasMasterPassword: false };
export const OWNED_WITH_MASTER: DeviceStatus = { locked: true, email: OWNER_EMAIL, name: "Nimal Perera", hasMasterPassword: true };
export const OWNED_WITHOUT_MASTER: DeviceStatus = { locked: true, email: OWNER_EMAIL, name: "Nimal Perera", hasMasterPassword: false };

/** Every message the account routes can answer; the screens must show each one as it comes. */
export const NATIVE_ACCOUNT_MESSAGES = [
  "Email and password are required",
  `This workspace is locked to ${OWNER_EMAIL}. Only the primary admin account can sign in.`,
  `An admin account (${OWNER_EMAIL}) is already registered on this device. Only one admin account is allowed.`,
  "Complete your business details and matching passwords (at least eight characters)",
  `This KVT installation is locked to ${OWNER_EMAIL}.`,
  `This app is locked to ${OWNER_EMAIL}. Only one email may join on this device.`,
  "Master password is incorrect.",
  "Too many attempts. Wait 30 seconds and try again.",
  "Please sign in",
  "Please sign in with this device's owner account.",
  "Session lock unavailable",
  "Profile token lock unavailable",
  "Database lock poisoned",
  "Master password must match and be at least 8 characters long.",
  "A master password is already set. Use Account & Security to change it.",
  "Sign out and sign in with the device owner's Google account to sync your company.",
  "Workspace not found",
  "Portal URL is not configured",
  "Portal requires HTTPS",
  "Portal request failed",
  "Portal returned an invalid account",
  "Portal returned an invalid Google account",
  "Company profile was not accepted.",
  "The Quorin portal is unavailable (HTTP 503).",
  "The portal returned an unreadable response (HTTP 502).",
  "Unable to reach the Quorin portal. Check your connection and try again.",
  "Google sign-in attempt ID is missing.",
  "Google sign-in expired. Please try again.",
  "Google sign-in was cancelled.",
  "Google could not authorize this sign-in.",
  "Google Desktop OAuth client ID is not configured.",
  "Finish or cancel an existing Google sign-in first.",
  "Unable to open your browser. Please try again.",
];
